#include "app/focus_order.h"

namespace korvelle::app {

void FocusOrder::add(HWND control, bool tabStop) { entries_.push_back(Entry{control, tabStop}); }

bool FocusOrder::candidate(const Entry& entry, bool tabStopsOnly) const {
    return (entry.tabStop || !tabStopsOnly) && IsWindowVisible(entry.control) &&
           IsWindowEnabled(entry.control);
}

HWND FocusOrder::next(HWND current, bool forward, bool tabStopsOnly) const {
    const int count = static_cast<int>(entries_.size());
    int position = -1;
    for (int i = 0; i < count; ++i) {
        if (entries_[static_cast<size_t>(i)].control == current) position = i;
    }
    if (position < 0) position = forward ? count - 1 : 0;
    for (int step = 1; step <= count; ++step) {
        int index = ((position + (forward ? step : -step)) % count + count) % count;
        const Entry& entry = entries_[static_cast<size_t>(index)];
        if (candidate(entry, tabStopsOnly)) return entry.control;
    }
    return nullptr;
}

}  // namespace korvelle::app

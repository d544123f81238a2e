/*
 * Keeps controls in a ring and steps round it to the next one that may take the focus.
 */
#include "app/focus_order.h"

namespace korvelle::app {

void FocusOrder::add(HWND control, bool tabStop, bool arrowStop) {
    entries_.push_back(Entry{control, tabStop, arrowStop});
}

void FocusOrder::setTabStop(HWND control, bool tabStop) {
    for (Entry& entry : entries_) {
        if (entry.control == control) entry.tabStop = tabStop;
    }
}

// Asked at each move, so hidden or disabled controls are passed over without being removed.
bool FocusOrder::candidate(const Entry& entry, bool tabStopsOnly) const {
    return (tabStopsOnly ? entry.tabStop : entry.arrowStop) && IsWindowVisible(entry.control) &&
           IsWindowEnabled(entry.control);
}

HWND FocusOrder::next(HWND current, bool forward, bool tabStopsOnly) const {
    const int count = static_cast<int>(entries_.size());
    int position = -1;
    for (int i = 0; i < count; ++i) {
        if (entries_[static_cast<size_t>(i)].control == current) position = i;
    }
    // One step from here lands on the first entry going forward, the last going back.
    if (position < 0) position = forward ? count - 1 : 0;
    for (int step = 1; step <= count; ++step) {
        // Adding count mends a negative remainder: of 5 entries, one back from 0 is -1, then 4.
        // The last step returns to the start.
        int index = ((position + (forward ? step : -step)) % count + count) % count;
        const Entry& entry = entries_[static_cast<size_t>(index)];
        if (candidate(entry, tabStopsOnly)) return entry.control;
    }
    return nullptr;
}

}  // namespace korvelle::app

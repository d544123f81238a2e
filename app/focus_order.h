// The order in which Tab and the arrow keys move the focus among the
// window's direct controls.
#pragma once

#include <windows.h>

#include <vector>

namespace korvelle::app {

class FocusOrder {
public:
    // Call in tab order.
    void add(HWND control, bool tabStop);

    // The control after (or before) current, wrapping round. Tab visits tab
    // stops only; the arrow keys visit every control. From a window outside
    // the order, the first (or last) candidate.
    HWND next(HWND current, bool forward, bool tabStopsOnly) const;

private:
    struct Entry {
        HWND control;
        bool tabStop;
    };
    bool candidate(const Entry& entry, bool tabStopsOnly) const;

    std::vector<Entry> entries_;
};

}  // namespace korvelle::app

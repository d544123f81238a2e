// The order in which Tab and the arrow keys move the focus among the
// window's direct controls.
#pragma once

#include <windows.h>

#include <vector>

namespace korvelle::app {

class FocusOrder {
public:
    // Call in tab order. Tab visits tab stops; the arrow keys visit the controls
    // that are not arrowStop = false.
    void add(HWND control, bool tabStop, bool arrowStop = true);
    // A control that is a tab stop only at times.
    void setTabStop(HWND control, bool tabStop);

    // The control after (or before) current, wrapping round: among the tab
    // stops for Tab, among the arrow stops for the arrow keys. From a window
    // outside the order, the first (or last) candidate.
    HWND next(HWND current, bool forward, bool tabStopsOnly) const;

private:
    struct Entry {
        HWND control;
        bool tabStop;
        bool arrowStop;
    };
    bool candidate(const Entry& entry, bool tabStopsOnly) const;

    std::vector<Entry> entries_;
};

}  // namespace korvelle::app

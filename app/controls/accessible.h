// What a control tells a screen reader: its own IAccessible for the client
// object, answered to WM_GETOBJECT. Role, state, name, description, default
// action and keyboard shortcut are the control's; where it sits, what is
// around it and what is under a point come from the system's own proxy for
// its window. COM and oleacc are loaded at the first request, never at
// start-up.
#pragma once

#include <windows.h>

#include <string>

namespace korvelle::app::controls {

struct AccessibleFacts {
    long role = 0;   // ROLE_SYSTEM_*
    long state = 0;  // STATE_SYSTEM_*
    std::wstring name;
    std::wstring description;       // empty: none
    std::wstring defaultAction;     // empty: none
    std::wstring keyboardShortcut;  // empty: none
};

// The answer to WM_GETOBJECT for the client object of `window`, whose
// WindowBase is a Control; 0 when the request is for another object or COM
// cannot be had (the caller then passes the message on).
LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace korvelle::app::controls

// The real mouse pointer and the hints (tooltips) it brings up. Tests that use it move
// the one pointer of the display, so they are declared FOREGROUND (tests/e2e/CMakeLists.txt)
// and run alone.
#pragma once

#include <windows.h>

namespace korvelle::e2e {

// Moves the pointer there with a real input event, so that the window under it gets
// WM_MOUSEMOVE.
void movePointerTo(POINT point);
POINT centreOf(HWND window);

// A tooltip window of the process; visibleOnly: one that is showing. nullptr: none.
HWND tooltipOf(DWORD processId, bool visibleOnly);

}  // namespace korvelle::e2e

// Monitor DPI. The layout is designed at 96 DPI and scaled to the monitor the
// window is on. The per-monitor functions are newer than Windows 7, so they are
// looked up at run time and the system DPI stands in where they are missing.
#pragma once

#include <windows.h>

namespace korvelle::app {

inline constexpr UINT kDesignDpi = 96;

inline int scaleToDpi(int designPixels, UINT dpi) {
    return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

UINT systemDpi();
UINT dpiForWindow(HWND window);

// The outer size of a window whose client area is clientWidth x clientHeight.
SIZE windowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace korvelle::app

/*
 * Answers DPI questions through user32's DPI functions where present and otherwise falls back step
 * by step: window DPI, system DPI, the screen's LOGPIXELSY, then kDesignDpi. Each lookup is made
 * once and kept in a function-local static.
 */
#include "app/dpi.h"

namespace korvelle::app {
namespace {

// The cast is unchecked, so Function must match the named export's signature exactly, calling
// convention included.
template <class Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    // Through void(*)() so the cast from FARPROC is a plain function-pointer cast.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

UINT screenLogPixels() {
    HDC screen = GetDC(nullptr);
    if (!screen) return kDesignDpi;
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

UINT systemDpi() {
    static const auto getDpiForSystem = user32Function<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpiForSystem) return getDpiForSystem();
    return screenLogPixels();
}

UINT dpiForWindow(HWND window) {
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow) {
        UINT dpi = getDpiForWindow(window);
        // Zero means the window handle was not valid.
        if (dpi != 0) return dpi;
    }
    return systemDpi();
}

SIZE windowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        user32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, clientWidth, clientHeight};
    if (adjustForDpi) {
        adjustForDpi(&rect, style, FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    // The adjusted left and top are negative: a 400 x 500 client with a frame 3 wide and a caption
    // 23 high gives {-3, -26, 403, 503}, so 406 x 529.
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace korvelle::app

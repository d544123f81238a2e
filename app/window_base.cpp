/*
 * Links a window to its object through GWLP_USERDATA, which windowProc reads for each message.
 * While that slot is empty, before WM_NCCREATE or after detach(), messages get the default
 * handling.
 */
#include "app/window_base.h"

#include "app/error_reporting.h"

namespace korvelle::app {

void WindowBase::detach() {
    if (HWND window = hwnd()) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

LRESULT CALLBACK WindowBase::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* owner = static_cast<WindowBase*>(create->lpCreateParams);
        owner->window_ = UniqueWindow(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    // WM_NCCREATE also continues to onMessage, which must return nonzero for it, as DefWindowProcW
    // does, or the window's creation fails. An exception there gives 0 and ends creation too.
    auto* owner = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!owner) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed by the system (with its parent): nothing left to destroy later.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        owner->window_.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (!runGuarded(window, [&] { result = owner->onMessage(message, wParam, lParam); })) {
        result = 0;
    }
    return result;
}

}  // namespace korvelle::app

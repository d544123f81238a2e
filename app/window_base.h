// The window procedure our windows share: the object named as the creation
// parameter adopts its handle at WM_NCCREATE and lets go of it at
// WM_NCDESTROY; every message in between goes to onMessage, and an exception
// escaping it is shown and the message treated as handled.
#pragma once

#include <windows.h>

#include "app/gdi_handles.h"

namespace korvelle::app {

class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const { return window_.get(); }

protected:
    WindowBase() = default;
    ~WindowBase() { detach(); }

    // For RegisterClassExW.
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // For CreateWindowExW's last argument.
    void* creationParameter() { return this; }
    // Messages sent from now on (the window going away with a half-destroyed
    // object) get the default handling; a destructor calls it first.
    void detach();

    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    UniqueWindow window_;
};

}  // namespace korvelle::app

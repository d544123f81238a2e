// The application object: the title the taskbar shows, the program's icon,
// and the message loop. Its own window is the taskbar entry; the main window is
// owned by it, so the taskbar shows the application title, not the caption.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/gdi_handles.h"
#include "app/window_base.h"

namespace korvelle::app {

class Application : public WindowBase {
public:
    static constexpr const wchar_t* kClassName = L"TApplication";

    // The title is the taskbar entry's text from the start.
    Application(HINSTANCE instance, const std::wstring& title);

    HWND handle() const { return hwnd(); }
    HINSTANCE instance() const { return instance_; }

    // The window that activation and the taskbar's commands are handed to.
    void setMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }

    // Runs until WM_QUIT; keyFilter sees every message first and returns true
    // for one it has handled.
    int run(const std::function<bool(MSG&)>& keyFilter);

    // Paints what this thread's windows have waiting to be painted, and
    // nothing else: for a handler that waits (for a folder's lock), so that
    // the window is not left blank meanwhile while its clicks wait their turn.
    static void paintPending();

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    HINSTANCE instance_;
    HWND mainWindow_ = nullptr;
};

}  // namespace korvelle::app

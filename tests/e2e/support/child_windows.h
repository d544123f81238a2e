// Looking at and poking the windows of another process: lists, texts, positions, clicks.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

struct ChildWindow {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    std::wstring className;
    std::wstring text;
    int id = 0;
    // In the client coordinates of the parent.
    RECT rect{};
    DWORD style = 0;
    DWORD exStyle = 0;
    bool visible = false;
    bool enabled = false;

    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
};

// Describes one window as above.
ChildWindow describeWindow(HWND hwnd);

// All descendants of the window, in Z order per level (EnumChildWindows); those
// destroyed while being described are left out.
std::vector<ChildWindow> childWindows(HWND parent);
// Only those whose parent is the window itself.
std::vector<ChildWindow> directChildWindows(HWND parent);

// Sends a message and waits for the answer up to kMessageTimeout, so a hung target fails
// instead of blocking; the failure names `what` (the message) and the window.
DWORD_PTR sendMessageTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                        std::wstring_view what);
// Whether the window's thread handles a sent message within `timeout`.
bool answersMessages(HWND hwnd, std::chrono::milliseconds timeout);

// Text through WM_GETTEXT, sent as above.
std::wstring windowText(HWND hwnd);
// The caption as the system keeps it for a window of another process: no message is
// sent, so it can be read while the window's thread is busy.
std::wstring windowCaption(HWND hwnd);
std::wstring windowClassName(HWND hwnd);
// "window 0x... of class '...' captioned '...'", for failure messages.
std::wstring nameWindow(HWND hwnd);
// The window's client rectangle in screen coordinates.
RECT clientRectOnScreen(HWND hwnd);

// Finds a descendant with exactly this text / control id. The find* forms fail with a list
// of the children present.
std::optional<ChildWindow> tryFindChildByText(HWND parent, const std::wstring& text);
std::optional<ChildWindow> tryFindChildById(HWND parent, int id);
ChildWindow findChildByText(HWND parent, const std::wstring& text);
ChildWindow findChildById(HWND parent, int id);

// Waits until the window's text equals `expected`; fails with the last text seen.
void waitForText(HWND hwnd, const std::wstring& expected,
                 std::chrono::milliseconds timeout = kUiTimeout);

// Posts BM_CLICK (posting, so a click that opens a modal box does not block the test).
void clickButton(HWND button);
// Posts WM_CLOSE.
void closeWindow(HWND hwnd);

// Top-level windows of a process, optionally only the visible ones.
std::vector<HWND> topLevelWindowsOf(DWORD processId, bool visibleOnly = true);

// One line per child ("class id 'text' (l,t wxh)"), for failure messages.
std::wstring describeChildren(HWND parent);

}  // namespace korvelle::e2e

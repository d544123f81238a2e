// Message boxes of a process under test: a "#32770" top-level window whose text is the
// static control with id 0xFFFF.
#pragma once

#include <windows.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

struct MessageBoxWindow {
    HWND hwnd = nullptr;
    std::wstring caption;
    std::wstring text;
    // Control ids of the buttons (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, ...).
    std::vector<int> buttonIds;
    // Whether an icon is shown (the error box and the failure messages have one).
    bool hasIcon = false;
    HWND icon = nullptr;  // the icon control
    RECT windowRect{};

    // Presses the button with this id and waits until the box is gone.
    void press(int buttonId) const;
};

// Which icon a box shows, told by its colours on the screen: the warning triangle is
// yellow to orange, the stop sign red.
enum class IconColour { None, Warning, Stop };
// Names it in test failures.
void PrintTo(IconColour colour, std::ostream* out);
// Moves the box to a place of its own on top of every window first: tests running at
// the same time show their boxes in the middle of the same display.
IconColour iconColour(const MessageBoxWindow& box);

// Waits for a message box of the process; fails on timeout.
MessageBoxWindow waitForMessageBox(DWORD processId, std::chrono::milliseconds timeout = kUiTimeout);
// The same, returning nothing on timeout (to check that no box appears).
std::optional<MessageBoxWindow> tryWaitForMessageBox(DWORD processId,
                                                     std::chrono::milliseconds timeout);

// Waits until this window (a box, a dialog) no longer exists.
void waitUntilClosed(HWND hwnd, std::chrono::milliseconds timeout = kUiTimeout);

}  // namespace korvelle::e2e

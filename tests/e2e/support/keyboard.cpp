/*
 * Sends real keyboard input to a window of another process and watches where the focus goes. Input
 * from SendInput goes to whichever window is in the foreground, so pressKeys secures the
 * foreground before it builds and sends the events of each key. Focus is read from the thread that
 * owns the window, and waitForFocus polls that reading.
 */
#include "tests/e2e/support/keyboard.h"

#include <vector>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"

namespace korvelle::e2e {
namespace {

WORD virtualKey(Key key) {
    switch (key) {
        case Key::Enter:
            return VK_RETURN;
        case Key::Escape:
            return VK_ESCAPE;
        case Key::Space:
            return VK_SPACE;
        case Key::Tab:
        // Both are the same physical key; pressKeys adds the Shift events around it.
        case Key::ShiftTab:
            return VK_TAB;
        case Key::Left:
            return VK_LEFT;
        case Key::Right:
            return VK_RIGHT;
        case Key::Up:
            return VK_UP;
        case Key::Down:
            return VK_DOWN;
    }
    return 0;
}

// The arrow keys share scan codes with the numeric keypad, and the extended flag tells them apart.
bool isExtended(WORD vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

INPUT keyEvent(WORD vk, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (release ? KEYEVENTF_KEYUP : 0) | (isExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

void send(std::vector<INPUT>& inputs) {
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // SendInput returns how many events it inserted; fewer than given means that input was
    // blocked.
    if (sent != inputs.size()) failWithLastError(L"SendInput");
}

}  // namespace

void bringToForeground(HWND topLevel) {
    if (GetForegroundWindow() == topLevel) return;
    SetForegroundWindow(topLevel);
    // SetForegroundWindow is a request that Windows may turn down, so it is repeated at each poll
    // until the window is in front.
    waitUntil(
        [&] {
            if (GetForegroundWindow() == topLevel) return true;
            SetForegroundWindow(topLevel);
            return false;
        },
        L"window '" + windowText(topLevel) + L"' to become the foreground window");
}

void pressKeys(HWND topLevel, std::initializer_list<Key> keys) {
    for (Key key : keys) {
        // Each time: keys must never land in some other window that came forward.
        bringToForeground(topLevel);
        const WORD vk = virtualKey(key);
        std::vector<INPUT> inputs;
        // Shift+Tab becomes Shift down, Tab down, Tab up, Shift up. All four go in one SendInput
        // call, so no other input can come between them and Shift is not left held.
        if (key == Key::ShiftTab) inputs.push_back(keyEvent(VK_SHIFT, false));
        inputs.push_back(keyEvent(vk, false));
        inputs.push_back(keyEvent(vk, true));
        if (key == Key::ShiftTab) inputs.push_back(keyEvent(VK_SHIFT, true));
        send(inputs);
    }
}

// GetFocus would only see the calling thread's own windows, hence the query by thread id.
HWND focusedWindow(HWND topLevel) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(topLevel, nullptr);
    if (thread == 0) failWithLastError(L"GetWindowThreadProcessId");
    if (!GetGUIThreadInfo(thread, &info)) failWithLastError(L"GetGUIThreadInfo");
    return info.hwndFocus;
}

void waitForFocus(HWND topLevel, HWND expected, std::chrono::milliseconds timeout) {
    // Kept outside the poll so that the timeout message can name the window that had the focus
    // last.
    HWND last = nullptr;
    if (!pollUntil(
            [&] {
                last = focusedWindow(topLevel);
                return last == expected;
            },
            timeout)) {
        const std::wstring where = last == nullptr ? L"nowhere"
                                                   : L"'" + windowText(last) + L"' (id " +
                                                         std::to_wstring(GetDlgCtrlID(last)) + L")";
        fail(L"timed out waiting for the focus on '" + windowText(expected) + L"'; it is on " +
             where);
    }
}

}  // namespace korvelle::e2e

/*
 * Finds the message box of another process by polling its top-level windows, copies what it shows
 * into a MessageBoxWindow, and presses its buttons. The copy is a snapshot: caption, text and
 * button ids stay readable after the box has closed, while press and iconColour need the live
 * window. The kind of icon is judged from the pixels on the screen, so the box is first moved to
 * where it can be seen.
 */
#include "tests/e2e/support/message_box.h"

#include <ostream>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/screenshot.h"

namespace korvelle::e2e {
namespace {

constexpr int kTextId = 0xFFFF;
constexpr wchar_t kDialogClass[] = L"#32770";

// Returns the first dialog that has the text control, or nothing, which is the normal answer while
// a caller is still polling. Each candidate fills a new box, so nothing from a rejected dialog
// carries over.
std::optional<MessageBoxWindow> findMessageBox(DWORD processId) {
    for (HWND hwnd : topLevelWindowsOf(processId)) {
        if (windowClassName(hwnd) != kDialogClass) continue;
        MessageBoxWindow box;
        bool hasText = false;
        for (const ChildWindow& child : childWindows(hwnd)) {
            // Text and icon are both Static controls. The id singles out the text; the style bits
            // under SS_TYPEMASK then single out the icon.
            if (child.className == L"Static" && child.id == kTextId) {
                hasText = true;
                box.text = child.text;
            } else if (child.className == L"Button") {
                box.buttonIds.push_back(child.id);
            } else if (child.className == L"Static" && (child.style & SS_TYPEMASK) == SS_ICON) {
                // The icon control is there even in a box without an icon; it is empty then.
                const DWORD_PTR icon = sendMessageTo(child.hwnd, STM_GETICON, 0, 0, L"STM_GETICON");
                box.hasIcon = child.visible && icon != 0;
                box.icon = child.hwnd;
            }
        }
        if (!hasText) continue;
        box.hwnd = hwnd;
        box.caption = windowText(hwnd);
        GetWindowRect(hwnd, &box.windowRect);
        return box;
    }
    return std::nullopt;
}

IconColour classify(const Screenshot& shot) {
    size_t warning = 0;
    size_t stop = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const COLORREF pixel = shot.pixel(x, y);
            // Only pixels with much red and little blue count, and green splits them: (255, 200,
            // 0) is warning, (200, 30, 30) is stop. Green from 90 to 109 counts for neither, which
            // keeps the two families apart.
            if (GetRValue(pixel) < 170 || GetBValue(pixel) > 110) continue;
            if (GetGValue(pixel) >= 110) {
                ++warning;
            } else if (GetGValue(pixel) < 90) {
                ++stop;
            }
        }
    }
    // A sixth of the icon's area in one colour family is that icon.
    const size_t enough = static_cast<size_t>(shot.width()) * shot.height() / 6;
    // For a 32 by 32 icon the threshold is 1024 / 6 = 170 pixels: 169 are too few, 170 are enough.
    // If both families reach it, the larger wins, and a tie goes to stop.
    if (warning < enough && stop < enough) return IconColour::None;
    return warning > stop ? IconColour::Warning : IconColour::Stop;
}

}  // namespace

void PrintTo(IconColour colour, std::ostream* out) {
    switch (colour) {
        case IconColour::None:
            *out << "no icon";
            break;
        case IconColour::Warning:
            *out << "the warning icon";
            break;
        case IconColour::Stop:
            *out << "the stop icon";
            break;
    }
}

IconColour iconColour(const MessageBoxWindow& box) {
    if (!box.hasIcon || !box.icon) return IconColour::None;
    // A place of its own: the test process's id (a multiple of 4) picks one of 28.
    const int spot = static_cast<int>((GetCurrentProcessId() / 4) % 28);
    // The 28 places form 4 columns and 7 rows. Process id 1000 gives 250 % 28 = 26, so column 2,
    // row 6, at (600, 840).
    if (!SetWindowPos(box.hwnd, HWND_TOPMOST, (spot % 4) * 300, (spot / 4) * 140, 0, 0,
                      SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW)) {
        failWithLastError(L"SetWindowPos(the message box)");
    }
    IconColour colour = IconColour::None;
    // Until the box has been drawn at its new place.
    pollUntil(
        [&] {
            colour = classify(Screenshot::ofClientArea(box.icon));
            return colour != IconColour::None;
        },
        kUiTimeout);
    // An icon of neither colour family uses up the whole timeout before None is returned.
    return colour;
}

std::optional<MessageBoxWindow> tryWaitForMessageBox(DWORD processId,
                                                     std::chrono::milliseconds timeout) {
    std::optional<MessageBoxWindow> box;
    pollUntil(
        [&] {
            box = findMessageBox(processId);
            return box.has_value();
        },
        timeout);
    return box;
}

MessageBoxWindow waitForMessageBox(DWORD processId, std::chrono::milliseconds timeout) {
    if (auto box = tryWaitForMessageBox(processId, timeout)) return *box;
    fail(L"timed out after " + std::to_wstring(timeout.count()) +
         L" ms waiting for a message box of process " + std::to_wstring(processId));
}

void MessageBoxWindow::press(int buttonId) const {
    const auto button = tryFindChildById(hwnd, buttonId);
    if (!button || button->className != L"Button") {
        std::wstring ids;
        for (int id : buttonIds) ids += L" " + std::to_wstring(id);
        fail(L"the message box '" + text + L"' has no button " + std::to_wstring(buttonId) +
             L"; its buttons are:" + ids);
    }
    // The box's own dialog procedure ends the box on WM_COMMAND from the button.
    if (!PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button->hwnd))) {
        failWithLastError(L"PostMessageW(WM_COMMAND)");
    }
    // The message was only posted, so the box may still be up here. Waiting keeps a following
    // search from finding the same box again.
    waitUntilClosed(hwnd);
}

void waitUntilClosed(HWND hwnd, std::chrono::milliseconds timeout) {
    // Taken before the wait, because a window that has closed can no longer be asked for its name.
    const std::wstring name = nameWindow(hwnd);
    waitUntil([&] { return !IsWindow(hwnd); }, L"the " + name + L" to close", timeout);
}

}  // namespace korvelle::e2e

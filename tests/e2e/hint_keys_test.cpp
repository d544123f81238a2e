// The directory's hint: its tooltip is made only when the pointer first moves over the
// directory display, and then shows the game folder. Moves the real pointer, so it runs
// alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/keyboard.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

struct TooltipSearch {
    DWORD processId;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK findTooltip(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TooltipSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId ||
        _wcsicmp(windowClassName(window).c_str(), L"tooltips_class32"))
        return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND tooltipOf(DWORD processId, bool visibleOnly) {
    TooltipSearch search{processId, visibleOnly, nullptr};
    EnumWindows(findTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void movePointerTo(POINT point) {
    SetCursorPos(point.x, point.y);
    // A real move, so that the window under the pointer gets WM_MOUSEMOVE.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

POINT centreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(HintKeysTest, TooltipIsMadeAtTheFirstHoverAndShowsTheGameFolder) {
    const GameFolder game = GameFolder::create({.versionIndex = 7, .withKorvelle = true});
    const KorvelleWindow korvelle(game);
    const DWORD processId = korvelle.app.processId();
    waitUntil([&] { return korvelle.versionShown().find(L"1.14") != std::wstring::npos; },
              L"the version display");
    EXPECT_EQ(tooltipOf(processId, false), nullptr) << "a tooltip exists before any hover";

    bringToForeground(korvelle.window);
    const HWND directory = korvelle.directoryDisplay();
    RECT window{};
    GetWindowRect(korvelle.window, &window);
    movePointerTo({window.left + 2, window.bottom - 2});
    // Onto the display, then rest there: the tooltip shows once the pointer stays still.
    movePointerTo(centreOf(directory));
    waitUntil([&] { return tooltipOf(processId, false) != nullptr; },
              L"the directory's hint to be made at the first move");
    HWND tooltip = nullptr;
    waitUntil(
        [&] {
            tooltip = tooltipOf(processId, true);
            return tooltip != nullptr;
        },
        L"the directory's hint to show");
    const std::wstring shown = windowText(tooltip);
    EXPECT_NE(shown.find(game.path()), std::wstring::npos) << toUtf8(shown);
}

}  // namespace
}  // namespace korvelle::e2e

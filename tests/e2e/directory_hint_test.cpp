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
#include "tests/e2e/support/pointer.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

TEST(DirectoryHintTest, TooltipIsMadeAtTheFirstHoverAndShowsTheGameFolder) {
    // An earlier test may have left the one pointer where this window's display will be.
    movePointerTo({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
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

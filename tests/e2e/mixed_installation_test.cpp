// A 1.15.1 folder holding two files of 1.14: the version display names 1.15.1 with a note,
// and its hint says which files are whose; converting to 1.15.1 again repairs the folder
// and the display is the label alone. Moves the real pointer for the hint, so it runs
// alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/keyboard.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/pointer.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int k1151 = 9;
constexpr int k114 = 7;
const std::wstring kNote = L"1.15.1（2 个文件不符，转换即可修复）";
const std::wstring kHint = L"Patch_rt.mpq：1.14\r\nSTORM.DLL：1.14";

// Rests the pointer on the display and returns the hint that shows within `watch`, or
// nullptr when none does. The pointer comes from outside the window each time, once the
// hint shown before has gone, so the tooltip sees it arrive.
HWND hintShownOver(const KorvelleWindow& korvelle, HWND display,
                   std::chrono::milliseconds watch = kUiTimeout) {
    RECT window{};
    GetWindowRect(korvelle.window, &window);
    movePointerTo({window.left - 20, window.bottom + 20});
    waitUntil([&] { return tooltipOf(korvelle.app.processId(), true) == nullptr; },
              L"the hint shown before to go once the pointer left the window");
    movePointerTo(centreOf(display));
    HWND shown = nullptr;
    pollUntil(
        [&] {
            shown = tooltipOf(korvelle.app.processId(), true);
            return shown != nullptr;
        },
        watch);
    return shown;
}

// Leaves the pointer where no later test's window opens: one under the pointer would get a
// move at once and make its hints before any test hovers.
struct PointerParked {
    ~PointerParked() {
        movePointerTo({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
    }
};

TEST(MixedInstallationTest, ShowsTheFilesOfAnotherLevelAndAConversionRepairsThem) {
    const PointerParked parked;
    const GameFolder game = GameFolder::create({.versionIndex = k1151, .withKorvelle = true});
    for (int number : {2, 5})
        writeFileBytes(game.gameFile(number), readFileBytes(payloadFile(k114, number)));

    const KorvelleWindow korvelle(game);
    const HWND version = korvelle.versionDisplay();
    EXPECT_EQ(korvelle.versionShown(), kNote);

    bringToForeground(korvelle.window);
    const HWND hint = hintShownOver(korvelle, version);
    ASSERT_NE(hint, nullptr) << "no hint over the version display";
    EXPECT_EQ(windowText(hint), kHint) << toUtf8(windowText(hint));

    const std::wstring message =
        korvelle.clickAndConfirm(findChildByText(korvelle.window, L"转换为 1.15.1").hwnd);
    EXPECT_NE(message.find(L"转换版本完成"), std::wstring::npos) << toUtf8(message);
    EXPECT_TRUE(game.holdsVersion(k1151));
    waitForText(version, L"1.15.1");

    bringToForeground(korvelle.window);
    EXPECT_EQ(hintShownOver(korvelle, version, kAbsenceWatch), nullptr)
        << "a hint over an all-matching level";
    // The directory's hint still works beside it.
    const HWND directoryHint = hintShownOver(korvelle, korvelle.directoryDisplay());
    ASSERT_NE(directoryHint, nullptr);
    EXPECT_NE(windowText(directoryHint).find(game.path()), std::wstring::npos);
}

// While it has a hint, the version display is a tab stop after the links, and shows the
// hint for as long as it has the focus.
TEST(MixedInstallationTest, TheVersionDisplayIsATabStopThatShowsItsHint) {
    const PointerParked parked;
    const GameFolder game = GameFolder::create({.versionIndex = k1151, .withKorvelle = true});
    for (int number : {2, 5})
        writeFileBytes(game.gameFile(number), readFileBytes(payloadFile(k114, number)));
    const KorvelleWindow korvelle(game);
    EXPECT_EQ(korvelle.versionShown(), kNote);
    bringToForeground(korvelle.window);
    waitForFocus(korvelle.window, korvelle.control(app::control_id::btn1));

    // Back from the first button: the version display, then the site link.
    pressKeys(korvelle.window, {Key::ShiftTab});
    waitForFocus(korvelle.window, korvelle.versionDisplay());
    HWND shown = nullptr;
    waitUntil(
        [&] {
            shown = tooltipOf(korvelle.app.processId(), true);
            return shown != nullptr;
        },
        L"the version display's hint while it has the focus");
    EXPECT_EQ(windowText(shown), kHint) << toUtf8(windowText(shown));
    pressKeys(korvelle.window, {Key::ShiftTab});
    waitForFocus(korvelle.window, korvelle.control(app::control_id::lbl1));
    waitUntil([&] { return tooltipOf(korvelle.app.processId(), true) == nullptr; },
              L"the hint gone with the focus");
    pressKeys(korvelle.window, {Key::Tab, Key::Tab});
    waitForFocus(korvelle.window, korvelle.control(app::control_id::btn1));
}

}  // namespace
}  // namespace korvelle::e2e

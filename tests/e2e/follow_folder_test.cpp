// The window's display follows the folder: another copy (here, the command line) converts
// it while the window is open and inactive; activated again, the window identifies the
// folder afresh and shows the new level, with no box. It uses the foreground, hence
// FOREGROUND in tests/e2e/CMakeLists.txt.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/keyboard.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

// A plain top-level window of the test's own, to take the foreground from the program.
class OtherWindow {
public:
    OtherWindow() {
        window_ =
            CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                            0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window_) failWithLastError(L"CreateWindowExW for another program's window");
    }
    ~OtherWindow() { DestroyWindow(window_); }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

TEST(FollowFolderTest, ActivatedAgainTheWindowShowsWhatAnotherCopyMadeOfTheFolder) {
    const GameFolder game = GameFolder::create({.versionIndex = 3, .withKorvelle = true});
    const KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.11");

    const OtherWindow other;
    bringToForeground(other.handle());
    const CommandRun converted = runOnGame(game, L"--to 1.14");
    ASSERT_EQ(converted.exitCode, 0u) << converted.output;
    ASSERT_TRUE(game.holdsVersion(7));
    // Inactive, it is left as it was.
    EXPECT_EQ(korvelle.versionShown(), L"1.11");

    bringToForeground(korvelle.window);
    waitForText(korvelle.versionDisplay(), L"1.14");
    EXPECT_FALSE(tryWaitForMessageBox(korvelle.app.processId(), kAbsenceWatch).has_value());
}

}  // namespace
}  // namespace korvelle::e2e

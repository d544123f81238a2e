// One operation at a time in a game folder, with the real program: a folder held by
// another process (here, the test holding the folder's lock file) refuses a conversion
// and a restore with nothing changed; a second window started while the first is in the
// middle of its swap shows itself at once, says the folder is busy and leaves its start to
// its next button; and a folder chosen in the dialog is put right after
// an interrupted conversion before it is read.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_file_system.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/file_dialog.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;
using platform::win32::KernelHandle;

const std::wstring kFolderBusy = L"另一个 Korvelle 正在处理这个游戏目录";
const std::wstring kConversionRefused =
    L"版本转换没有进行，游戏文件没有任何改动。另一个 Korvelle 正在处理这个游戏目录。"
    L"请等它完成后再试一次。";
const std::wstring kRestoreRefused =
    L"还原没有进行，游戏文件没有任何改动。另一个 Korvelle 正在处理这个游戏目录。"
    L"请等它完成后再试一次。";
const std::wstring kDone = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
// The lock waits a few seconds; each of these steps may wait for it more than once, on
// top of what any step of the window may take.
constexpr auto kLockedStepTimeout = kUiTimeout + 20s;

std::vector<std::wstring> filesMatching(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(joinPath(folder, pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        found.push_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return found;
}

// Holds a folder's lock as another copy of the program would.
KernelHandle holdFolderLock(const GameFolder& game) {
    KernelHandle file(CreateFileW(game.file(platform::win32::kFolderLockFileName).c_str(),
                                  GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file) failWithLastError(L"holding the folder's lock");
    return file;
}

MessageBoxWindow clickAndConfirm(const KorvelleWindow& korvelle, HWND button,
                                 std::chrono::milliseconds timeout) {
    clickButton(button);
    const MessageBoxWindow box = waitForMessageBox(korvelle.app.processId(), timeout);
    box.press(IDOK);
    return box;
}

TEST(ConcurrentCopiesTest, AFolderHeldByAnotherProcessRefusesConversionAndRestore) {
    const GameFolder game = GameFolder::create({.versionIndex = 5, .withKorvelle = true});
    std::optional<KernelHandle> other = holdFolderLock(game);

    // The start-up tries the lock once, shows the window and says why it did nothing.
    const KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), kFolderBusy, kLockedStepTimeout);
    EXPECT_FALSE(directoryExists(game.file(L"备份")));

    const HWND convert = findChildByText(korvelle.window, L"转换为 1.14").hwnd;
    const HWND restore = korvelle.control(id::RzButton2);
    // Refusals warn.
    const MessageBoxWindow conversionRefused =
        clickAndConfirm(korvelle, convert, kLockedStepTimeout);
    EXPECT_EQ(conversionRefused.text, kConversionRefused);
    EXPECT_TRUE(conversionRefused.hasIcon);
    EXPECT_TRUE(game.holdsVersion(5));
    const MessageBoxWindow restoreRefused = clickAndConfirm(korvelle, restore, kLockedStepTimeout);
    EXPECT_EQ(restoreRefused.text, kRestoreRefused);
    EXPECT_TRUE(restoreRefused.hasIcon);
    EXPECT_TRUE(game.holdsVersion(5));
    EXPECT_EQ(filesMatching(game.path(), L"*.korvelle-*"), std::vector<std::wstring>{});
    EXPECT_FALSE(directoryExists(game.file(L"备份")));

    // Once the other process lets go, the next button does the start-up's work first.
    other.reset();
    EXPECT_EQ(clickAndConfirm(korvelle, convert, kLockedStepTimeout).text, kDone);
    waitForText(korvelle.versionDisplay(), L"1.14");
    EXPECT_TRUE(game.holdsVersion(7));
    EXPECT_TRUE(sameContents(game.file(L"备份\\StarCraft.exe"), payloadFile(5, 4)));
    EXPECT_FALSE(fileExists(game.file(platform::win32::kFolderLockFileName)));
}

TEST(ConcurrentCopiesTest, ASecondWindowStartedDuringTheFirstsSwapShowsItselfAndWaitsItsTurn) {
    const GameFolder game = GameFolder::create({.versionIndex = 5, .withKorvelle = true});
    std::wstring faults = korvelleExePath();
    faults = faults.substr(0, faults.find_last_of(L"\\/") + 1) + L"korvelle_faults.exe";
    copyFile(faults, game.file(L"korvelle_faults.exe"));

    // The first copy's renames: the backup's marker at start-up, then the conversion sets
    // the five originals aside and swaps the new files in. It stops after the first.
    std::optional<KorvelleWindow> first;
    {
        ScopedEnvironment pauseAt(L"KORVELLE_PAUSE_BEFORE_MOVE", L"8");
        // Long enough for the second window to start meanwhile.
        ScopedEnvironment pauseFor(L"KORVELLE_PAUSE_MS", L"6000");
        first.emplace(game.file(L"korvelle_faults.exe"), game.path());
    }
    waitForText(first->versionDisplay(), L"1.13");
    clickButton(findChildByText(first->window, L"转换为 1.14").hwnd);
    waitUntil([&] { return !filesMatching(game.path(), L"*.korvelle-old").empty(); },
              L"the first copy to set the originals aside");

    const KorvelleWindow second(game);
    // Shown while the first still holds the folder, saying so.
    waitForText(second.versionDisplay(), kFolderBusy);
    EXPECT_TRUE(fileExists(game.file(platform::win32::kFolderLockFileName)));
    const MessageBoxWindow box = waitForMessageBox(first->app.processId(), kLockedStepTimeout);
    EXPECT_EQ(box.text, kDone);
    box.press(IDOK);

    // Its next button finishes its start: the folder is already the first's 1.14.
    EXPECT_EQ(clickAndConfirm(second, findChildByText(second.window, L"转换为 1.14").hwnd,
                              kLockedStepTimeout)
                  .text,
              kDone);
    waitForText(second.versionDisplay(), L"1.14");
    EXPECT_TRUE(game.holdsVersion(7));
    EXPECT_EQ(filesMatching(game.path(), L"*.korvelle-*"), std::vector<std::wstring>{});
    EXPECT_FALSE(tryWaitForMessageBox(second.app.processId(), kAbsenceWatch).has_value());
}

TEST(ConcurrentCopiesTest, AFolderChosenInTheDialogIsPutRightBeforeItIsRead) {
    // A conversion cut off in the chosen folder: the executable set aside, its new
    // file written beside it.
    const GameFolder game = GameFolder::create({.name = L"chosen", .versionIndex = 5});
    if (!MoveFileW(game.file(L"StarCraft.exe").c_str(),
                   game.file(L"StarCraft.exe.korvelle-old").c_str())) {
        failWithLastError(L"setting the executable aside");
    }
    copyFile(payloadFile(7, 4), game.file(L"StarCraft.exe.korvelle-new"));
    const GameFolder alone = GameFolder::create({.name = L"nogame", .withKorvelle = true});
    const KorvelleWindow korvelle(alone);

    // The restore button: without a backup it changes nothing once the game is found.
    clickButton(korvelle.control(id::RzButton2));
    waitForFileDialog(korvelle.app.processId()).choose(game.file(L"BATTLE.SNP"));

    waitForText(korvelle.directoryDisplay(), game.pathWithBackslash());
    EXPECT_EQ(korvelle.versionShown(), L"1.13");
    EXPECT_TRUE(game.holdsVersion(5));
    EXPECT_EQ(filesMatching(game.path(), L"*.korvelle-*"), std::vector<std::wstring>{});
}

}  // namespace
}  // namespace korvelle::e2e

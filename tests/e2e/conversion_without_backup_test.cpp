// A conversion when the first-time backup cannot be taken ("备份" is a file): asked first,
// default No, when the installed files exist nowhere else; done without asking when they
// are one level's files; and the restore then says there is no backup.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

const std::wstring kQuestion =
    L"无法备份当前的游戏文件（游戏目录中已有一个名为“备份”的文件）。"
    L"转换后将无法还原到当前版本。仍要转换吗？";
const std::wstring kDone = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
// The success message says that no backup was taken, and why.
const std::wstring kDoneWithoutBackup =
    kDone + L"\n没有备份转换前的游戏文件（游戏目录中已有一个名为“备份”的文件）。";
const std::wstring kNoBackup =
    L"没有可以还原的备份：转换之前未能备份当前的游戏文件。游戏文件没有任何改动。";
const std::vector<unsigned char> kPatched = {'p', 'a', 't', 'c', 'h', 'e', 'd'};

GameFolder blockedBackupFolder(bool patched) {
    GameFolder game = GameFolder::create({.versionIndex = 5, .withKorvelle = true});
    writeFileBytes(game.file(L"备份"),
                   {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
    if (patched) writeFileBytes(game.file(L"STORM.DLL"), kPatched);
    return game;
}

TEST(ConversionWithoutBackupTest, FilesFoundNowhereElseAreReplacedOnlyWhenTheUserSaysYes) {
    const GameFolder game = blockedBackupFolder(true);
    const KorvelleWindow korvelle(game);
    // The patched STORM.DLL is no level's.
    waitForText(korvelle.versionDisplay(), L"1.13（1 个文件不符，转换即可修复）");
    const HWND convert = findChildByText(korvelle.window, L"转换为 1.14").hwnd;

    clickButton(convert);
    MessageBoxWindow question = waitForMessageBox(korvelle.app.processId());
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.buttonIds, (std::vector<int>{IDYES, IDNO}));
    // No is the default button.
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(question.hwnd, IDNO), GWL_STYLE) & BS_DEFPUSHBUTTON);
    question.press(IDNO);
    EXPECT_FALSE(tryWaitForMessageBox(korvelle.app.processId(), kAbsenceWatch).has_value());
    EXPECT_EQ(readFileBytes(game.file(L"STORM.DLL")), kPatched);
    EXPECT_EQ(game.filesDifferingFrom(5), std::vector<int>{5});

    clickButton(convert);
    question = waitForMessageBox(korvelle.app.processId());
    question.press(IDYES);
    const MessageBoxWindow done = waitForMessageBox(korvelle.app.processId());
    EXPECT_EQ(done.text, kDoneWithoutBackup);
    done.press(IDOK);
    EXPECT_TRUE(game.holdsVersion(7));

    const MessageBoxWindow noBackup = korvelle.clickAndConfirmBox(korvelle.control(id::RzButton2));
    EXPECT_EQ(noBackup.text, kNoBackup);
    EXPECT_TRUE(noBackup.hasIcon);
    EXPECT_TRUE(game.holdsVersion(7));
}

TEST(ConversionWithoutBackupTest, ALevelsOwnFilesAreReplacedWithoutAsking) {
    const GameFolder game = blockedBackupFolder(false);
    const KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.13");

    EXPECT_EQ(korvelle.clickAndConfirm(findChildByText(korvelle.window, L"转换为 1.14").hwnd),
              kDoneWithoutBackup);
    EXPECT_TRUE(game.holdsVersion(7));
    EXPECT_EQ(korvelle.clickAndConfirm(korvelle.control(id::RzButton2)), kNoBackup);
}

}  // namespace
}  // namespace korvelle::e2e

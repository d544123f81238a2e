// A conversion when the first-time backup cannot be taken because "备份" is a real file
// in the game folder: the question, as the system's box shows it (Yes and No, No the
// default), names that reason, and Yes converts and says so. Which question is asked
// when, what No leaves and what the restore says after are the native window-branch
// table's (tests/operations).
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
const std::vector<unsigned char> kPatched = {'p', 'a', 't', 'c', 'h', 'e', 'd'};

GameFolder blockedBackupFolder(bool patched) {
    GameFolder game = GameFolder::create({.versionIndex = 5, .withKorvelle = true});
    writeFileBytes(game.file(L"备份"),
                   {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
    if (patched) writeFileBytes(game.file(L"STORM.DLL"), kPatched);
    return game;
}

TEST(ConversionWithoutBackupTest, FilesFoundNowhereElseAreReplacedAfterYesInTheSystemsBox) {
    const GameFolder game = blockedBackupFolder(true);
    const KorvelleWindow korvelle(game);
    // The patched STORM.DLL is no level's.
    waitForText(korvelle.versionDisplay(), L"1.13（1 个文件不符，转换即可修复）");
    const HWND convert = findChildByText(korvelle.window, L"转换为 1.14").hwnd;

    clickButton(convert);
    const MessageBoxWindow question = waitForMessageBox(korvelle.app.processId());
    EXPECT_EQ(question.text, kQuestion);
    EXPECT_EQ(question.buttonIds, (std::vector<int>{IDYES, IDNO}));
    // No is the default button.
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(question.hwnd, IDNO), GWL_STYLE) & BS_DEFPUSHBUTTON);
    question.press(IDYES);
    const MessageBoxWindow done = waitForMessageBox(korvelle.app.processId());
    EXPECT_EQ(done.text, kDoneWithoutBackup);
    done.press(IDOK);
    EXPECT_TRUE(game.holdsVersion(7));
}

}  // namespace
}  // namespace korvelle::e2e

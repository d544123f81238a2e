// A folder named korvelle.lock in the game folder, with the real window: the program
// cannot lock the folder with it, so a conversion refuses and names it, and no retry as
// administrator is offered (more rights would not help).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

constexpr int kInstalled = 3;  // 1.11
constexpr const wchar_t* kInstalledLabel = L"1.11";

TEST(LockBlockedWindow, AFolderNamedAsTheLockRefusesAConversionNamingItWithNoRetryOffered) {
    const GameFolder game = GameFolder::create({.versionIndex = kInstalled, .withKorvelle = true});
    std::filesystem::create_directory(game.file(L"korvelle.lock"));
    KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), kInstalledLabel);

    const MessageBoxWindow box = korvelle.clickAndConfirmBox(korvelle.control(id::btn5));

    EXPECT_EQ(
        box.text,
        L"版本转换没有进行，游戏文件没有任何改动。游戏目录中的“korvelle.lock”是一个文件夹、"
        L"链接或无法接管的文件，本工具无法用它锁定游戏目录。请删除“korvelle.lock”，然后再试一次。")
        << toUtf8(box.text);
    EXPECT_EQ(box.buttonIds, (std::vector<int>{IDOK})) << "no question, only the refusal";
    EXPECT_FALSE(tryWaitForMessageBox(korvelle.app.processId(), kAbsenceWatch).has_value())
        << "no second box";
    EXPECT_TRUE(game.holdsVersion(kInstalled));
    EXPECT_TRUE(directoryExists(game.file(L"korvelle.lock")));
    EXPECT_EQ(korvelle.versionShown(), kInstalledLabel);
}

}  // namespace
}  // namespace korvelle::e2e

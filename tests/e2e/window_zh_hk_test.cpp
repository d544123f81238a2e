// The real program on a Hong Kong system (this test runs under LC_ALL=zh_HK.UTF-8, UI
// language 0x0C04): Traditional Chinese as in Taiwan.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

TEST(HongKongWindow, ShowsTheTraditionalTexts) {
    ASSERT_EQ(GetUserDefaultUILanguage(), 0x0C04)
        << "not run under LC_ALL=zh_HK.UTF-8, or the locale is missing (scripts/setup.sh)";
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const KorvelleWindow korvelle(game, {L"TForm1", L"Korvelle  1.08~1.16各版本合輯"});
    EXPECT_EQ(windowText(korvelle.control(id::btn4)), L"匯入登錄檔");
    EXPECT_EQ(windowText(korvelle.control(id::btn14)), L"執行星海");
    EXPECT_EQ(windowText(korvelle.control(id::lbl3)), L"遊戲目錄:");
}

}  // namespace
}  // namespace korvelle::e2e

// The registry refusal that offers the retry as administrator, on the real
// (Wine) registry: the game's key given an empty DACL refuses "导入注册表"'s
// writes with access denied, and takes them once the DACL is back. In the
// window, the error box of the refused write is followed by the offer; Yes,
// once the DACL is lifted, has the elevated copy write the ten values.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "elevation/elevation_offer.h"
#include "platform/win32/win32_registry.h"
#include "switching/registry_import.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/game_key.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/text.h"
#include "tests/support/game_registry_values.h"

namespace korvelle::e2e {
namespace {

using namespace std::chrono_literals;

const std::wstring kGameKey = testing_support::kGameRegistryKey;

class ElevationRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { gameKey_.atStart(); }
    void TearDown() override { gameKey_.atEnd(); }

    GameKeyCleanup gameKey_{FailedDelete::ignored};
};

TEST_F(ElevationRegistryTest, AKeyWithAnEmptyDaclRefusesForAccessRightsAndOffersTheRetry) {
    platform::win32::Win32Registry registry;
    const switching::GameState state{L"C:\\Games\\StarCraft\\", true};
    {
        RefusedRegistryKey refused(kGameKey);
        const switching::RegistryImportOutcome outcome =
            switching::writeRegistryEntries(registry, state);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, platform::error::kAccessDenied);
        EXPECT_EQ(outcome.failedValueName, L"InstallPath");
        EXPECT_TRUE(elevation::offersElevation(outcome));
    }
    EXPECT_TRUE(switching::writeRegistryEntries(registry, state).ok);
}

void expectTheTenValuesFor(const std::wstring& gameDir) {
    for (const testing_support::GameRegistryValue& value :
         testing_support::gameRegistryValues(gameDir)) {
        SCOPED_TRACE(toUtf8(value.key + L" " + value.name));
        EXPECT_EQ(readMachineString(value.key, value.name), value.data);
    }
}

// Presses "导入注册表" with the game's key refusing writes: the error box of
// today, then the offer naming the folder, which is returned unanswered.
MessageBoxWindow pressImportForOffer(const KorvelleWindow& korvelle, const GameFolder& game) {
    clickButton(korvelle.control(app::control_id::btn4));
    const MessageBoxWindow error = waitForMessageBox(korvelle.app.processId());
    EXPECT_EQ(error.text, L"Failed to set data for 'InstallPath'");
    EXPECT_TRUE(error.hasIcon);
    error.press(IDOK);

    const MessageBoxWindow offer = waitForMessageBox(korvelle.app.processId());
    EXPECT_EQ(offer.text, L"没有权限写入注册表。\r\n是否以管理员身份重试，为游戏目录“" +
                              game.pathWithBackslash() + L"”导入注册表？");
    EXPECT_EQ(offer.buttonIds, (std::vector<int>{IDYES, IDNO}));
    return offer;
}

TEST_F(ElevationRegistryTest, ARefusedImportOffersTheRetryAndNoWritesNothing) {
    const GameFolder game =
        GameFolder::create({.name = L"Star Craft", .versionIndex = 9, .withKorvelle = true});
    RefusedRegistryKey refused(kGameKey);
    KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.15.1");

    pressImportForOffer(korvelle, game).press(IDNO);
    EXPECT_FALSE(tryWaitForMessageBox(korvelle.app.processId(), kAbsenceWatch).has_value());
    refused.lift();
    EXPECT_EQ(readMachineString(kGameKey, L"InstallPath"), std::nullopt);
}

TEST_F(ElevationRegistryTest, YesOnceTheDaclIsLiftedHasTheElevatedCopyWriteTheTenValues) {
    const GameFolder game =
        GameFolder::create({.name = L"Star Craft", .versionIndex = 9, .withKorvelle = true});
    RefusedRegistryKey refused(kGameKey);
    KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.15.1");

    const MessageBoxWindow offer = pressImportForOffer(korvelle, game);
    refused.lift();
    offer.press(IDYES);

    const MessageBoxWindow outcome = waitForMessageBox(korvelle.app.processId(), kStartTimeout);
    EXPECT_EQ(outcome.text, L"导入注册表完成！");
    EXPECT_FALSE(outcome.hasIcon);
    outcome.press(IDOK);
    expectTheTenValuesFor(game.pathWithBackslash());
}

}  // namespace
}  // namespace korvelle::e2e

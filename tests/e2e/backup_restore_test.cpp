// The one-time backup in "备份" and the restore button, with the real program: the backup
// of the first start, kept across conversions and restarts, put back by "还原最初版本",
// and refused as a whole while the game runs. A restore without a backup (silent) is the
// native window-branch table's.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/sample_game.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

const std::wstring kRestored = L"还原成功";
const std::wstring kRestoreRefused = L"还原没有进行";

bool startsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::wstring fileNumberName(int fileNumber) {
    return kGameFileNames[static_cast<size_t>(fileNumber - 1)];
}

// Names of the backed-up files that differ from the version's payload, or are missing.
std::vector<std::wstring> backupDiffersFrom(const GameFolder& game, int versionIndex) {
    std::vector<std::wstring> differing;
    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = fileNumberName(number);
        if (!sameContents(game.file(L"备份\\" + name), payloadFile(versionIndex, number)))
            differing.push_back(name);
    }
    return differing;
}

std::vector<std::wstring> namesOf(const std::vector<int>& fileNumbers) {
    std::vector<std::wstring> names;
    for (int number : fileNumbers) names.push_back(fileNumberName(number));
    return names;
}

// A game folder of level 1.13 with korvelle.exe in it; `start()` runs the program there.
class BackupRestoreTest : public ::testing::Test {
protected:
    static constexpr int kOriginal = 5;
    static constexpr const wchar_t* kOriginalLabel = L"1.13";
    static constexpr int kConverted = 7;
    static constexpr const wchar_t* kConvertedCaption = L"转换为 1.14";
    static constexpr const wchar_t* kConvertedLabel = L"1.14";

    GameFolder game_ = GameFolder::create({.versionIndex = kOriginal, .withKorvelle = true});
    std::optional<KorvelleWindow> korvelle_;
    HWND window_ = nullptr;

    std::wstring backupFolder() const { return game_.file(L"备份"); }

    void start(const std::wstring& expectedLabel) {
        korvelle_.reset();
        korvelle_.emplace(game_);
        window_ = korvelle_->window;
        waitForText(versionDisplay(), expectedLabel);
    }

    HWND versionDisplay() const { return korvelle_->versionDisplay(); }

    std::wstring clickAndReadMessage(HWND button) { return korvelle_->clickAndConfirm(button); }
    MessageBoxWindow clickAndReadBox(HWND button) { return korvelle_->clickAndConfirmBox(button); }

    void convert() {
        EXPECT_TRUE(
            startsWith(clickAndReadMessage(findChildByText(window_, kConvertedCaption).hwnd),
                       L"转换版本完成"));
        waitForText(versionDisplay(), kConvertedLabel);
        ASSERT_TRUE(game_.holdsVersion(kConverted));
    }

    HWND restoreButton() const { return findChildById(window_, id::RzButton2).hwnd; }
};

TEST_F(BackupRestoreTest, FirstStartBacksUpTheFiveFilesSilentlyAndLaterStartsKeepThem) {
    start(kOriginalLabel);
    EXPECT_FALSE(tryWaitForMessageBox(korvelle_->app.processId(), kAbsenceWatch).has_value());
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});

    convert();
    start(kConvertedLabel);
    // The second start found a backup: it still holds the first start's files.
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});
    EXPECT_TRUE(game_.holdsVersion(kConverted));
}

TEST_F(BackupRestoreTest, AnInterruptedEarlierBackupIsTakenAgain) {
    // An earlier first start cut off before its list was renamed into place: copies under
    // their temporary names, one of them half written, and no list.
    CreateDirectoryW(backupFolder().c_str(), nullptr);
    writeFileBytes(game_.file(L"备份\\BATTLE.SNP.korvelle-new"), {'c', 'u', 't'});
    copyFile(payloadFile(kOriginal, 2), game_.file(L"备份\\Patch_rt.mpq.korvelle-new"));

    start(kOriginalLabel);
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});
}

TEST_F(BackupRestoreTest, RestorePutsTheOriginalFilesBackAfterAConversion) {
    start(kOriginalLabel);
    convert();

    const MessageBoxWindow restored = clickAndReadBox(restoreButton());
    EXPECT_EQ(restored.text, kRestored);
    EXPECT_FALSE(restored.hasIcon);
    waitForText(versionDisplay(), kOriginalLabel);
    EXPECT_EQ(namesOf(game_.filesDifferingFrom(kOriginal)), std::vector<std::wstring>{});
    // The backup stays for the next restore.
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});
}

TEST_F(BackupRestoreTest, RestoreWhileTheGameRunsChangesNothingAndSaysSo) {
    start(kOriginalLabel);
    convert();
    RunningGame running(window_, game_.file(L"StarCraft.exe"));

    const MessageBoxWindow refused = clickAndReadBox(restoreButton());
    EXPECT_TRUE(startsWith(refused.text, kRestoreRefused)) << toUtf8(refused.text);
    EXPECT_TRUE(refused.hasIcon);
    EXPECT_EQ(namesOf(game_.filesDifferingFrom(kConverted)), std::vector<std::wstring>{});
    EXPECT_EQ(windowText(versionDisplay()), kConvertedLabel);

    // Once the game is closed the same button works.
    running.close();
    EXPECT_EQ(clickAndReadMessage(restoreButton()), kRestored);
    waitForText(versionDisplay(), kOriginalLabel);
    EXPECT_TRUE(game_.holdsVersion(kOriginal));
}

}  // namespace
}  // namespace korvelle::e2e

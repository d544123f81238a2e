// The retry as administrator from the window, with the real program: a game
// folder made immutable (chattr +i) refuses a conversion, the backup before
// it and a restore for access rights; the window asks, naming the folder. No changes nothing and
// says what it says without the retry; Yes, once the obstacle is lifted, has
// the program run itself elevated with the same operation, which completes it.
//
// Under Wine every process already holds an administrator token and "runas"
// is a plain start: the elevated copy succeeds only because the obstacle went
// first. The folder's name has a blank, so the elevated copy's command line
// must quote it, trailing backslash and all.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;
using namespace std::chrono_literals;

constexpr int kInstalled = 3;  // 1.11
constexpr const wchar_t* kInstalledLabel = L"1.11";
constexpr int kTarget = 12;  // "转换为 sc 1.16.1", btn5
constexpr const wchar_t* kTargetLabel = L"1.16.1";

const std::wstring kConversionDone = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
const std::wstring kConversionRefused =
    L"版本转换没有进行，游戏文件没有任何改动。没有权限写入游戏文件";
const std::wstring kRestoreRefused = L"还原没有进行，游戏文件没有任何改动。没有权限写入游戏文件";

bool startsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.rfind(prefix, 0) == 0;
}

class ElevationWindowTest : public ::testing::Test {
protected:
    void SetUp() override { KORVELLE_SKIP_WITHOUT_IMMUTABLE_FOLDERS(); }

    GameFolder game_ = GameFolder::create(
        {.name = L"Star Craft", .versionIndex = kInstalled, .withKorvelle = true});
    std::optional<KorvelleWindow> korvelle_;

    void start() {
        korvelle_.emplace(game_);
        waitForText(korvelle_->versionDisplay(), kInstalledLabel);
    }
    DWORD processId() const { return korvelle_->app.processId(); }

    // Clicks the button and waits for the question; checks that it names the folder.
    MessageBoxWindow clickForQuestion(int buttonId) const {
        clickButton(korvelle_->control(buttonId));
        const MessageBoxWindow question = waitForMessageBox(processId());
        EXPECT_EQ(question.text, L"没有权限写入游戏目录“" + game_.pathWithBackslash() +
                                     L"”。\r\n是否以管理员身份重试？");
        EXPECT_EQ(question.caption, L"Korvelle");
        EXPECT_EQ(question.buttonIds, (std::vector<int>{IDYES, IDNO}));
        return question;
    }
    // The box that follows; its text, after pressing OK.
    std::wstring confirmNext(std::chrono::milliseconds timeout = kUiTimeout) const {
        const MessageBoxWindow box = waitForMessageBox(processId(), timeout);
        box.press(IDOK);
        return box.text;
    }
};

TEST_F(ElevationWindowTest, AConversionRefusedForRightsAsksAndNoChangesNothing) {
    ImmutableFolder immutable(game_.path());
    start();
    // The start-up backup cannot be taken either, and says nothing.
    EXPECT_FALSE(tryWaitForMessageBox(processId(), kAbsenceWatch).has_value());
    EXPECT_FALSE(directoryExists(game_.file(L"备份")));

    clickForQuestion(id::btn5).press(IDNO);
    const std::wstring message = confirmNext();
    EXPECT_TRUE(startsWith(message, kConversionRefused)) << toUtf8(message);
    EXPECT_TRUE(game_.holdsVersion(kInstalled));
    EXPECT_EQ(korvelle_->versionShown(), kInstalledLabel);
}

// Installed files that are no level's own exist nowhere else: the backup is
// retried before the conversion, and its refusal is what offers the retry.
TEST_F(ElevationWindowTest,
       ABackupRefusedBeforeAConversionAsksAndYesConvertsThroughTheElevatedCopy) {
    const std::vector<unsigned char> modified = {'m', 'o', 'd', 'd', 'e', 'd'};
    writeFileBytes(game_.file(L"STANDARD.SNP"), modified);
    std::optional<ImmutableFolder> immutable(game_.path());
    korvelle_.emplace(game_);
    waitForText(korvelle_->versionDisplay(), L"1.11（1 个文件不符，转换即可修复）");

    // No: the question of a conversion without a backup follows, as without the retry.
    clickForQuestion(id::btn5).press(IDNO);
    const MessageBoxWindow withoutBackup = waitForMessageBox(processId());
    EXPECT_TRUE(startsWith(withoutBackup.text, L"无法备份当前的游戏文件（没有权限写入游戏目录）"))
        << toUtf8(withoutBackup.text);
    withoutBackup.press(IDNO);
    EXPECT_FALSE(tryWaitForMessageBox(processId(), kAbsenceWatch).has_value());
    EXPECT_EQ(game_.read(L"STANDARD.SNP"), modified);

    // Yes, the obstacle gone: the elevated copy takes the backup, then converts.
    const MessageBoxWindow question = clickForQuestion(id::btn5);
    immutable.reset();
    question.press(IDYES);
    EXPECT_EQ(confirmNext(kStartTimeout), kConversionDone);
    EXPECT_TRUE(game_.holdsVersion(kTarget));
    EXPECT_EQ(korvelle_->versionShown(), kTargetLabel);
    EXPECT_EQ(readFileBytes(game_.file(L"备份\\STANDARD.SNP")), modified);
}

// The elevated copy's own backup fails too ("备份" is a file): it never asks, and the
// window never shows its words for a script; the window asks its own question and, after
// Yes, the answer goes with one more run.
TEST_F(ElevationWindowTest, AQuestionOnlyTheElevatedCopyMetIsAskedByTheWindowAndItsYesTravels) {
    const std::vector<unsigned char> modified = {'m', 'o', 'd', 'd', 'e', 'd'};
    writeFileBytes(game_.file(L"STANDARD.SNP"), modified);
    writeFileBytes(game_.file(L"备份"), {'f', 'i', 'l', 'e'});
    std::optional<ImmutableFolder> immutable(game_.path());
    korvelle_.emplace(game_);
    waitForText(korvelle_->versionDisplay(), L"1.11（1 个文件不符，转换即可修复）");

    const MessageBoxWindow question = clickForQuestion(id::btn5);
    immutable.reset();
    question.press(IDYES);
    const MessageBoxWindow withoutBackup = waitForMessageBox(processId(), kStartTimeout);
    EXPECT_EQ(withoutBackup.text,
              L"无法备份当前的游戏文件（游戏目录中已有一个名为“备份”的文件）。"
              L"转换后将无法还原到当前版本。仍要转换吗？");
    EXPECT_EQ(game_.read(L"STANDARD.SNP"), modified);
    withoutBackup.press(IDYES);

    EXPECT_EQ(
        confirmNext(kStartTimeout),
        kConversionDone + L"\n没有备份转换前的游戏文件（游戏目录中已有一个名为“备份”的文件）。");
    EXPECT_TRUE(game_.holdsVersion(kTarget));
    EXPECT_EQ(korvelle_->versionShown(), kTargetLabel);
}

TEST_F(ElevationWindowTest, ARestoreRefusedForRightsAsksAndYesRestoresThroughTheElevatedCopy) {
    start();
    EXPECT_EQ(korvelle_->clickAndConfirm(korvelle_->control(id::btn5)), kConversionDone);
    ASSERT_TRUE(game_.holdsVersion(kTarget));

    std::optional<ImmutableFolder> immutable(game_.path());
    clickForQuestion(id::RzButton2).press(IDNO);
    const std::wstring refused = confirmNext();
    EXPECT_TRUE(startsWith(refused, kRestoreRefused)) << toUtf8(refused);
    EXPECT_TRUE(game_.holdsVersion(kTarget));

    const MessageBoxWindow question = clickForQuestion(id::RzButton2);
    immutable.reset();
    question.press(IDYES);
    EXPECT_EQ(confirmNext(kStartTimeout), L"还原成功");
    EXPECT_TRUE(game_.holdsVersion(kInstalled));
    EXPECT_EQ(korvelle_->versionShown(), kInstalledLabel);
}

}  // namespace
}  // namespace korvelle::e2e

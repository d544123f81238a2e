// Version conversion with the real program: the thirteen buttons against the payloads
// embedded in korvelle.exe, and conversions that must change nothing because the game
// runs or a file is held open.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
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

using platform::win32::KernelHandle;

const std::wstring kDone = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
const std::wstring kNothingChanged = L"没有任何改动";

struct Level {
    const wchar_t* caption;  // of its conversion button
    const wchar_t* label;    // in the version display
};
const std::array<Level, 13> kLevels{{
    {L"转换为 1.08B", L"1.08"},
    {L"转换为 1.09", L"1.09"},
    {L"转换为 1.10", L"1.10"},
    {L"转换为 1.11", L"1.11"},
    {L"转换为 1.12", L"1.12"},
    {L"转换为 1.13", L"1.13"},
    {L"转换为 1.13F", L"1.13F"},
    {L"转换为 1.14", L"1.14"},
    {L"转换为 1.15", L"1.15"},
    {L"转换为 1.15.1", L"1.15.1"},
    {L"转换为 1.15.3", L"1.15.3"},
    {L"转换为 1.13e", L"1.13E"},
    {L"转换为 sc 1.16.1", L"1.16.1"},
}};

bool contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

std::vector<std::wstring> temporariesIn(const std::wstring& folder) {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(joinPath(folder, L"*.korvelle-*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        found.push_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return found;
}

// korvelle.exe started in a game folder of level 1.15.1.
class ConversionTest : public ::testing::Test {
protected:
    static constexpr int kInstalled = 9;

    void SetUp() override {
        game_.emplace(GameFolder::create({.versionIndex = kInstalled, .withKorvelle = true}));
        korvelle_.emplace(*game_);
        window_ = korvelle_->window;
        waitForText(versionDisplay(), kLevels[kInstalled].label);
    }

    HWND versionDisplay() const { return korvelle_->versionDisplay(); }

    // Clicks the button and returns the message that follows, after OK.
    MessageBoxWindow clickAndReadMessage(const std::wstring& caption) {
        return korvelle_->clickAndConfirmBox(findChildByText(window_, caption).hwnd);
    }

    // A refused conversion warns; the success message has no icon.
    void expectUnchanged(const MessageBoxWindow& box) {
        const std::wstring& message = box.text;
        EXPECT_TRUE(contains(message, kNothingChanged)) << toUtf8(message);
        EXPECT_TRUE(box.hasIcon);
        EXPECT_EQ(game_->filesDifferingFrom(kInstalled), std::vector<int>{});
        EXPECT_EQ(windowText(versionDisplay()), kLevels[kInstalled].label);
        EXPECT_EQ(temporariesIn(game_->path()), std::vector<std::wstring>{});
    }

    std::optional<GameFolder> game_;
    std::optional<KorvelleWindow> korvelle_;
    HWND window_ = nullptr;
};

TEST_F(ConversionTest, EachButtonInstallsExactlyTheEmbeddedFilesOfItsLevel) {
    // Every level once, then back to the installed one.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 9}) {
        SCOPED_TRACE(toUtf8(kLevels[index].caption));
        const MessageBoxWindow box = clickAndReadMessage(kLevels[index].caption);
        EXPECT_EQ(box.text, kDone);
        EXPECT_FALSE(box.hasIcon);
        EXPECT_EQ(game_->filesDifferingFrom(index), std::vector<int>{});
        EXPECT_EQ(windowText(versionDisplay()), kLevels[index].label);
        EXPECT_EQ(temporariesIn(game_->path()), std::vector<std::wstring>{});
    }
}

TEST_F(ConversionTest, WhileTheGameRunsIsRefusedAndChangesNothing) {
    RunningGame running(window_, game_->file(L"StarCraft.exe"));

    const MessageBoxWindow refused = clickAndReadMessage(kLevels[7].caption);
    expectUnchanged(refused);
    EXPECT_TRUE(contains(refused.text, L"关闭游戏")) << toUtf8(refused.text);

    running.close();
    EXPECT_EQ(clickAndReadMessage(kLevels[7].caption).text, kDone);
    EXPECT_TRUE(game_->holdsVersion(7));
}

TEST_F(ConversionTest, AFileHeldOpenWithoutDeleteSharingChangesNothing) {
    HANDLE file = CreateFileW(game_->file(L"STORM.DLL").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) failWithLastError(L"opening STORM.DLL");
    const KernelHandle held(file);

    const MessageBoxWindow refused = clickAndReadMessage(kLevels[12].caption);
    expectUnchanged(refused);
    EXPECT_TRUE(contains(refused.text, L"STORM.DLL")) << toUtf8(refused.text);
}

// A conversion cut off in the middle of its swap: one original set aside and its new
// file swapped in, the others' new files still waiting. The next start puts the old
// set back before it identifies.
// A sparse StarCraft.exe of 4.5 GB: the window starts without copying it into
// 备份, and a conversion is refused naming the file and its size.
TEST(HugeExecutable, IsNeverCopiedAndTheConversionIsRefusedByNameAndSize) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    constexpr long long kSize = 4'500'000'000;
    extendSparse(game.file(L"StarCraft.exe"), kSize);

    const KorvelleWindow korvelle(game, kMainWindow);
    EXPECT_FALSE(directoryExists(game.file(L"备份"))) << "the start began a backup";

    const MessageBoxWindow box =
        korvelle.clickAndConfirmBox(findChildByText(korvelle.window, kLevels[12].caption).hwnd);
    EXPECT_TRUE(contains(box.text, kNothingChanged)) << toUtf8(box.text);
    EXPECT_TRUE(contains(box.text, L"“StarCraft.exe”有 4500000000 字节（4.1 GiB）"))
        << toUtf8(box.text);
    EXPECT_FALSE(directoryExists(game.file(L"备份")));
    EXPECT_EQ(temporariesIn(game.path()), std::vector<std::wstring>{});
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(
        GetFileAttributesExW(game.file(L"StarCraft.exe").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, kSize);
}

TEST(InterruptedConversion, IsRolledBackAtTheNextStart) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const auto battle = game.file(L"BATTLE.SNP");
    if (!MoveFileW(battle.c_str(), (battle + L".korvelle-old").c_str()))
        failWithLastError(L"setting BATTLE.SNP aside");
    copyFile(payloadFile(7, 1), battle);
    for (const wchar_t* name : {L"Patch_rt.mpq", L"STANDARD.SNP", L"StarCraft.exe", L"STORM.DLL"})
        writeFileBytes(game.file(name) + L".korvelle-new", {'n', 'e', 'w'});

    const KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.15.1");
    // The undo deletes no game file: the one it took away is kept, and the box says where.
    const MessageBoxWindow note = waitForMessageBox(korvelle.app.processId());
    EXPECT_NE(note.text.find(L"“BATTLE.SNP.korvelle-undone”"), std::wstring::npos) << note.text;
    note.press(IDOK);

    EXPECT_EQ(game.filesDifferingFrom(9), std::vector<int>{});
    EXPECT_TRUE(sameContents(battle + L".korvelle-undone", payloadFile(7, 1)));
    EXPECT_EQ(temporariesIn(game.path()), std::vector<std::wstring>{L"BATTLE.SNP.korvelle-undone"});
}

}  // namespace
}  // namespace korvelle::e2e

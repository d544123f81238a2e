// What a cafe's menu and a restore-on-reboot PC rely on, with the real program: a
// conversion to the installed level rewrites no file (the same file IDs afterwards).
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "app/control_ids.h"
#include "platform/win32/handles.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;
using nlohmann::json;
using platform::win32::KernelHandle;

constexpr int kOriginal = 3;  // 1.11

// The volume's ID of each of the five game files: a file replaced by another one
// (written beside it and renamed over it) has a new ID.
std::array<ULONGLONG, 5> fileIds(const GameFolder& game) {
    std::array<ULONGLONG, 5> ids{};
    for (int number = 1; number <= 5; ++number) {
        KernelHandle file(CreateFileW(game.gameFile(number).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file) failWithLastError(L"opening " + game.gameFile(number));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(file.get(), &info))
            failWithLastError(L"reading the ID of " + game.gameFile(number));
        ids[static_cast<size_t>(number - 1)] =
            (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    return ids;
}

json parse(const CommandRun& run) {
    const json object = json::parse(run.output, nullptr, false);
    EXPECT_FALSE(object.is_discarded()) << run.output;
    return object;
}

CommandRun run(const GameFolder& game, const std::wstring& arguments) {
    return runCommand(L"--game " + quoteArgument(game.path()) + L" " + arguments);
}

TEST(CafeTest, ConvertingTwiceToOneLevelRewritesNothingTheSecondTime) {
    const GameFolder game = GameFolder::create({L"game", kOriginal, false});

    const CommandRun first = run(game, L"--json --to 1.16.1");
    EXPECT_EQ(first.exitCode, 0u) << first.output;
    EXPECT_EQ(parse(first)["changed"], true);
    ASSERT_TRUE(game.holdsVersion(12));
    const auto converted = fileIds(game);

    const CommandRun second = run(game, L"--json --to 1.16.1");
    EXPECT_EQ(second.exitCode, 0u) << second.output;
    const json object = parse(second);
    EXPECT_EQ(object["result"], "done");
    EXPECT_EQ(object["changed"], false);
    EXPECT_EQ(fileIds(game), converted);
    EXPECT_TRUE(game.holdsVersion(12));
    // The first-time backup still holds the originals.
    EXPECT_TRUE(sameContents(game.file(L"备份\\StarCraft.exe"), payloadFile(kOriginal, 4)));
}

TEST(CafeTest, TheWindowsConversionToTheInstalledLevelRewritesNothingAndSaysItIsDone) {
    const GameFolder game = GameFolder::create({L"game", 12, true});
    const auto installed = fileIds(game);
    const KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.16.1");

    EXPECT_EQ(korvelle.clickAndConfirm(korvelle.control(id::btn5)),
              L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！");
    EXPECT_EQ(fileIds(game), installed);
    // The first-time backup was taken at the start as always.
    EXPECT_TRUE(sameContents(game.file(L"备份\\StarCraft.exe"), payloadFile(12, 4)));
}

}  // namespace
}  // namespace korvelle::e2e

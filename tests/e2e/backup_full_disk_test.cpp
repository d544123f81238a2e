// A first-time backup that fails for a full disk before "--to", with the real program:
// "备份" is a small volume of its own, so the backup fails while the game folder has room.
// The conversion of a known level's files goes on, says that no backup was taken and
// why, and the failed attempt leaves no copies behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/small_volume.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

constexpr int kOriginal = 3;   // 1.11
constexpr int kConverted = 7;  // 1.14

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::size_t filesIn(const std::wstring& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder)))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

TEST(BackupFullDiskTest, AConversionWithoutABackupSaysSoAndLeavesNoCopies) {
    KORVELLE_SKIP_WITHOUT_SMALL_VOLUMES();
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    // Room for the executable's copy (it goes first) and one small one, not for all five.
    SmallVolume backup(game.file(L"备份"), 6 * 4096);

    const CommandRun converted = runOnGame(game, L"--json --to 1.14");

    EXPECT_EQ(converted.exitCode, 0u) << converted.output;
    json object;
    try {
        object = json::parse(converted.output);
    } catch (const json::exception& e) {
        FAIL() << e.what() << " in: " << converted.output;
    }
    EXPECT_EQ(object["backup"], json({{"taken", false}, {"reason", "disk-full"}}));
    EXPECT_TRUE(contains(object["message"].get<std::string>(),
                         "\n没有备份转换前的游戏文件（磁盘空间不足）。"))
        << object["message"];
    EXPECT_TRUE(game.holdsVersion(kConverted));
    EXPECT_EQ(filesIn(game.file(L"备份")), 0u);

    // The plain lines say it too; a backup is still not possible, so again.
    const CommandRun plain = runOnGame(game, L"--to 1.11");
    EXPECT_EQ(plain.exitCode, 0u) << plain.output;
    EXPECT_TRUE(contains(plain.output, "没有备份转换前的游戏文件（磁盘空间不足）。\r\n"))
        << plain.output;
    EXPECT_EQ(filesIn(game.file(L"备份")), 0u);
}

}  // namespace
}  // namespace korvelle::e2e

// What a cafe's menu and a restore-on-reboot PC rely on, with the real program: a
// conversion to the installed level rewrites no file (the same file IDs afterwards),
// --start starts the game after the command and a start that fails is exit code 9, a
// dry run changes nothing and names the files.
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
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/sample_game.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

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

TEST(CafeTest, ConvertingTwiceToOneLevelRewritesNothingTheSecondTime) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});

    const CommandRun first = runOnGame(game, L"--json --to 1.16.1");
    EXPECT_EQ(first.exitCode, 0u) << first.output;
    EXPECT_EQ(jsonOutput(first)["changed"], true);
    ASSERT_TRUE(game.holdsVersion(12));
    const auto converted = fileIds(game);

    const CommandRun second = runOnGame(game, L"--json --to 1.16.1");
    EXPECT_EQ(second.exitCode, 0u) << second.output;
    const json object = jsonOutput(second);
    EXPECT_EQ(object["result"], "done");
    EXPECT_EQ(object["changed"], false);
    EXPECT_EQ(fileIds(game), converted);
    EXPECT_TRUE(game.holdsVersion(12));
    // The first-time backup still holds the originals.
    EXPECT_TRUE(sameContents(game.file(L"备份\\StarCraft.exe"), payloadFile(kOriginal, 4)));
}

TEST(CafeTest, TheWindowsConversionToTheInstalledLevelRewritesNothingAndSaysItIsDone) {
    const GameFolder game = GameFolder::create({.versionIndex = 12, .withKorvelle = true});
    const auto installed = fileIds(game);
    const KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.16.1");

    EXPECT_EQ(korvelle.clickAndConfirm(korvelle.control(id::btn5)),
              L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！");
    EXPECT_EQ(fileIds(game), installed);
    // The first-time backup was taken at the start as always.
    EXPECT_TRUE(sameContents(game.file(L"备份\\StarCraft.exe"), payloadFile(12, 4)));
}

// Waits for the sample game that exePath runs to show its window, and ends it.
std::wstring sampleGameCaption(const std::wstring& exePath) {
    std::optional<FoundGame> game;
    waitUntil([&] { return (game = findSampleGame(exePath)).has_value(); },
              L"the sample game's window", kStartTimeout);
    wchar_t caption[64] = {};
    GetWindowTextW(game->window, caption, 64);
    TerminateProcess(game->process.get(), 0);
    WaitForSingleObject(game->process.get(), static_cast<DWORD>(kEventTimeout.count()));
    return caption;
}

TEST(CafeTest, ToLevelWithStartConvertsAndStartsThatLevelsGame) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});

    const CommandRun result = runOnGame(game, L"--json --to 1.14 --start");

    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const json object = jsonOutput(result);
    EXPECT_EQ(object["level"], "1.14");
    EXPECT_EQ(object["started"], true);
    EXPECT_EQ(sampleGameCaption(game.file(L"StarCraft.exe")), L"StarCraft sample 1.14");
}

TEST(CafeTest, AStartThatFailsAfterACommandThatSucceededIsExitCodeNine) {
    // Originals whose StarCraft.exe is no program: the backup keeps it, the restore puts
    // it back and succeeds, and then it cannot be started.
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    writeFileBytes(game.gameFile(4), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'g'});
    ASSERT_EQ(runOnGame(game, L"--to 1.14 --no-backup-ok").exitCode, 0u);

    const CommandRun restored = runOnGame(game, L"--json --restore --start");

    EXPECT_EQ(restored.exitCode, 9u) << restored.output;
    const json object = jsonOutput(restored);
    EXPECT_EQ(object["result"], "start-failed");
    EXPECT_EQ(object["reason"], "start-failed");
    EXPECT_EQ(object["changed"], true);
    EXPECT_EQ(object["started"], false);
    const std::string message = object["message"];
    EXPECT_EQ(message.rfind("还原成功\n无法启动游戏", 0), 0u) << message;

    // Plain: the restore said on output, the failure on standard error.
    const CommandRun plain = runOnGame(game, L"--start");
    EXPECT_EQ(plain.exitCode, 9u);
    EXPECT_NE(plain.errors.find("无法启动游戏"), std::string::npos) << plain.errors;
    EXPECT_NE(plain.output.find("游戏目录："), std::string::npos) << plain.output;
    EXPECT_EQ(plain.output.find("无法启动游戏"), std::string::npos) << plain.output;
}

TEST(CafeTest, ADryRunChangesNothingAndNamesTheFilesItWouldReplace) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    const auto before = folderContents(game.path());

    const CommandRun result = runOnGame(game, L"--json --dry-run --to 1.16.1");

    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const json object = jsonOutput(result);
    EXPECT_EQ(object["dry_run"], true);
    EXPECT_EQ(object["changed"], false);
    EXPECT_EQ(object["would_replace"], json::array({"BATTLE.SNP", "Patch_rt.mpq", "STANDARD.SNP",
                                                    "StarCraft.exe", "STORM.DLL"}));
    EXPECT_EQ(object["would_take_backup"], true);
    EXPECT_EQ(object["level"], "1.11");
    EXPECT_EQ(folderContents(game.path()), before);

    // While the game runs, the dry run refuses as the conversion would.
    const KernelHandle running(CreateFileW(game.gameFile(4).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(running.valid());
    const CommandRun refused = runOnGame(game, L"--dry-run --to 1.16.1");
    EXPECT_EQ(refused.exitCode, 1u) << refused.output;
    EXPECT_NE(refused.errors.find("版本转换没有进行"), std::string::npos) << refused.errors;
    EXPECT_EQ(folderContents(game.path()), before);
}

// The registry file and the log obey the result file's guard: never a game file.
TEST(CafeTest, NeitherTheRegistryFileNorTheLogIsWrittenOverAGameFile) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    const auto before = folderContents(game.path());

    const CommandRun exported =
        runOnGame(game, L"--json --export-registry " + quoteArgument(game.gameFile(4)));
    EXPECT_EQ(exported.exitCode, 2u) << exported.output;
    EXPECT_EQ(jsonOutput(exported)["reason"], "export-file-guarded");

    const CommandRun logged =
        runOnGame(game, L"--identify --log " + quoteArgument(game.gameFile(5)));
    EXPECT_EQ(logged.exitCode, 0u) << logged.errors;
    EXPECT_NE(logged.errors.find("无法写入日志文件"), std::string::npos) << logged.errors;
    EXPECT_EQ(folderContents(game.path()), before);
}

}  // namespace
}  // namespace korvelle::e2e

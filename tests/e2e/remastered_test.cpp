// StarCraft: Remastered is never converted: a folder with its markers on disk is named so
// in the window, a conversion's refusal is shown in the system's box and the folder is
// left as it was; the command line refuses every operation with reason "remastered".
// The restore's refusal, and that no file dialog comes, are the native window-branch
// table's (tests/operations).
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;
using nlohmann::json;

// A Remastered layout: the launcher's .build.info and x86_64\StarCraft.exe, with or
// without a classic set of files at the root.
GameFolder remasteredFolder(bool classicFilesAtRoot) {
    GameFolder game = GameFolder::create(
        {L"remastered", classicFilesAtRoot ? std::optional<int>(9) : std::nullopt, true});
    writeFileBytes(game.file(L".build.info"), {'B', 'u', 'i', 'l', 'd'});
    if (!CreateDirectoryW(game.file(L"x86_64").c_str(), nullptr)) ADD_FAILURE() << "x86_64";
    writeFileBytes(game.file(L"x86_64\\StarCraft.exe"), {'M', 'Z'});
    return game;
}

std::wstring remasteredReason() {
    return L"这是《星际争霸：重制版》的游戏目录，本工具只转换经典版（1.08～1.16.1）。";
}

TEST(RemasteredTest, TheWindowNamesItAndRefusesToConvertWritingNothing) {
    for (bool classicFilesAtRoot : {true, false}) {
        SCOPED_TRACE(classicFilesAtRoot ? "with StarCraft.exe at the root" : "without");
        const GameFolder game = remasteredFolder(classicFilesAtRoot);
        const auto before = folderContents(game.path());

        const KorvelleWindow korvelle(game);
        waitForText(korvelle.versionDisplay(), L"重制版");
        EXPECT_EQ(korvelle.directoryShown(), game.pathWithBackslash());

        const std::wstring converted = korvelle.clickAndConfirm(korvelle.control(id::btn5));
        EXPECT_EQ(converted, L"版本转换没有进行，游戏文件没有任何改动。" + remasteredReason());

        // No "备份" either.
        EXPECT_EQ(folderContents(game.path()), before);
    }
}

TEST(RemasteredTest, TheCommandLineRefusesWithReasonRemasteredAndWritesNothing) {
    const GameFolder game = remasteredFolder(true);
    const auto before = folderContents(game.path());
    struct Expected {
        const wchar_t* command;
        DWORD exitCode;
    };
    for (const Expected& expected :
         {Expected{L"--to 1.16.1", 1}, Expected{L"--restore", 1}, Expected{L"--identify", 6}}) {
        SCOPED_TRACE(toUtf8(expected.command));
        const CommandRun result = runOnGame(game, std::wstring(L"--json ") + expected.command);
        EXPECT_EQ(result.exitCode, expected.exitCode) << result.output;
        const json object = json::parse(result.output, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << result.output;
        EXPECT_EQ(object["reason"], "remastered");
        EXPECT_EQ(object["edition"], "remastered");
    }
    EXPECT_EQ(folderContents(game.path()), before);
}

}  // namespace
}  // namespace korvelle::e2e

// A --game path as Windows gives it, through the parser, the command and the
// outputs: UTF-16 all the way to where the JSON or the console takes it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_line/command_arguments.h"
#include "command_line/command_report.h"
#include "command_line/command_runner.h"
#include "command_line/level_spellings.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"
#include "texts/language.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::toUtf8;
namespace {

using platform::memory::MemoryPlatform;
using switching::testing::payloadContent;

using test_wording::said;
using test_wording::words;

TEST(TextFormTest, AGamePathReachesTheCommandAsGivenAndEachOutputOnce) {
    const struct {
        const char* name;
        std::wstring folder;     // without the trailing backslash
        std::string jsonFolder;  // as the JSON spells it: ASCII, \u escapes
    } rows[] = {
        // U+1F600, a surrogate pair.
        {"supplementary", std::wstring(L"D:\\游戏\\SC") + wchar_t(0xD83D) + wchar_t(0xDE00),
         "D:\\\\\\u6e38\\u620f\\\\SC\\ud83d\\ude00\\\\"},
        // A name NTFS allows and no UTF-8 can hold: the JSON gets U+FFFD, the
        // command and the console the folder itself.
        {"unpaired_surrogate", std::wstring(L"D:\\游戏\\SC") + wchar_t(0xDC80),
         "D:\\\\\\u6e38\\u620f\\\\SC\\ufffd\\\\"},
    };
    const std::vector<std::wstring> names{L"BATTLE.SNP", L"Patch_rt.mpq", L"STANDARD.SNP",
                                          L"StarCraft.exe", L"STORM.DLL"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::wstring folder = row.folder + L"\\";
        MemoryPlatform os;
        for (size_t number = 1; number <= names.size(); ++number)
            os.addFile(folder + names[number - 1], payloadContent(12, static_cast<int>(number)));

        const auto parsed = parseArguments(
            Arguments(std::vector<std::wstring>{L"--identify", L"--game", row.folder}),
            levelSpellings(), [](const std::wstring& path) { return path; });
        ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
        const CommandRequest& request = std::get<CommandRequest>(parsed);
        EXPECT_EQ(request.gameDir, folder);

        const CommandReport report =
            runCommand(request, {os.platform(), switching::testing::payloadCatalogue()});
        EXPECT_EQ(report.exitCode, ExitCode::Done) << toUtf8(said(report.message));
        EXPECT_TRUE(report.gameFound);

        const CommandOutput output = commandOutput(report, words());
        EXPECT_NE(output.json.find("\"folder\":\"" + row.jsonFolder + "\""), std::string::npos)
            << output.json;
        const auto logged = nlohmann::json::parse(
            toLogLine(output.json, LogStamp{L"2026-12-20T20:15:00Z", L"网吧-07", L"admin"}));
        EXPECT_EQ(logged["folder"], nlohmann::json::parse(output.json)["folder"]);
        ASSERT_FALSE(output.lines.output.empty());
        EXPECT_EQ(output.lines.output[0], L"游戏目录：" + folder);
    }
}

}  // namespace
}  // namespace korvelle::command_line

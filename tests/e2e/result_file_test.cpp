// --result-file never names a file the program guards, nor an existing file that is not
// an earlier result, in any spelling: refused with exit code 2 before anything changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

constexpr int kOriginal = 3;  // 1.11

// Falls back to the path as given when there is no short name or it does not fit. A buffer too
// small makes the call return the size needed, hence the check against MAX_PATH. The case then
// repeats the long spelling, which must be refused as well.
std::wstring shortSpelling(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? path : std::wstring(buffer, length);
}

// `path` is a function because the cases are built when the tests are registered, before any game
// folder exists; the test calls it with the folder it has just made.
struct GuardCase {
    const char* name;
    // The --result-file value, from the game folder; relative ones are run from it.
    std::function<std::wstring(const GameFolder&)> path;
    // The case needs linked.json, a Unix link: only Wine can make one here.
    bool linked = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class ResultFileGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(ResultFileGuard, IsRefusedBeforeAnythingChanges) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    // The first-time backup and its list exist, and an archive of the game's own.
    ASSERT_EQ(runOnGame(game, L"--to 1.14").exitCode, 0u);
    writeFileBytes(game.file(L"StarDat.mpq"), {'M', 'P', 'Q', 0x1a, 1, 2, 3});
    const std::wstring outside = freshTestFolder(L"outside");
    writeFileBytes(joinPath(outside, L"victim.ini"), {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'});
    // The link lies in the game folder but its target does not, so a write that followed it would
    // show up as a change of victim.ini.
    if (GetParam().linked)
        makeUnixLink(game.file(L"linked.json"), joinPath(outside, L"victim.ini"));
    // Taken after the setup conversion, whose own changes would otherwise count against the
    // refused command. `before` and `watched` share their indexes.
    std::vector<std::vector<unsigned char>> before;
    const std::vector<std::wstring> watched{
        game.gameFile(4), game.file(L"备份\\StarCraft.exe"), game.file(L"备份\\Korvelle.md5"),
        game.file(L"StarDat.mpq"), joinPath(outside, L"victim.ini")};
    for (const std::wstring& file : watched) before.push_back(readFileBytes(file));

    // Asks for a real conversion, 1.14 to 1.16.1, so a refusal that came too late would leave
    // changed files. The last argument lets a relative value such as StarCraft.exe mean the game's
    // own file.
    const CommandRun result =
        runCommand(L"--json --game " + quoteArgument(game.path()) + L" --result-file " +
                       quoteArgument(GetParam().path(game)) + L" --to 1.16.1",
                   game.path());

    EXPECT_EQ(result.exitCode, 2u) << result.output;
    const json object = json::parse(result.output, nullptr, false);
    EXPECT_EQ(object["reason"], "result-file-guarded") << result.output;
    for (size_t i = 0; i < watched.size(); ++i)
        EXPECT_EQ(readFileBytes(watched[i]), before[i]) << toUtf8(watched[i]) << " changed";
    // Index 7 is the 1.14 that the setup converted to, not kOriginal.
    EXPECT_TRUE(game.holdsVersion(7)) << "the refused command changed the game";
    EXPECT_FALSE(fileExists(game.file(L"korvelle.lock")));
}

// The spellings reach guarded files by different ways: Windows ignores case and drops a trailing
// dot, and a colon names a stream of the file before it. Others, such as result.json in 备份, name a
// file that does not exist yet, so the refusal cannot rest on existing content alone. The last
// argument turns each name into part of the test's name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Spellings, ResultFileGuard,
    ::testing::Values(
        GuardCase{"game_executable", [](const GameFolder& g) { return g.gameFile(4); }},
        GuardCase{"relative_from_the_game_folder",
                  [](const GameFolder&) { return std::wstring(L"StarCraft.exe"); }},
        GuardCase{"upper_case_with_a_trailing_dot",
                  [](const GameFolder& g) { return g.file(L"STARCRAFT.EXE."); }},
        GuardCase{"short_name", [](const GameFolder& g) { return shortSpelling(g.gameFile(4)); }},
        GuardCase{"backup_copy",
                  [](const GameFolder& g) { return g.file(L"备份\\StarCraft.exe"); }},
        GuardCase{"backup_list", [](const GameFolder& g) { return g.file(L"备份\\Korvelle.md5"); }},
        GuardCase{"new_file_in_the_backup",
                  [](const GameFolder& g) { return g.file(L"备份\\result.json"); }},
        GuardCase{"lock", [](const GameFolder& g) { return g.file(L"korvelle.lock"); }},
        GuardCase{"temporary",
                  [](const GameFolder& g) { return g.file(L"STORM.DLL.korvelle-new"); }},
        GuardCase{"game_archive", [](const GameFolder& g) { return g.file(L"StarDat.mpq"); }},
        GuardCase{"link_to_a_file_elsewhere",
                  [](const GameFolder& g) { return g.file(L"linked.json"); }, true},
        GuardCase{"stream_of_a_file",
                  [](const GameFolder& g) { return g.file(L"result.json:x"); }}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// A new name, or an earlier result, is written; the result is the command's JSON.
TEST(ResultFileWritten, ANewFileAndAnEarlierResultAreWritten) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    const std::wstring path = game.file(L"result.json");
    // --json is left out on purpose of neither run: the file must hold JSON without it.
    const std::wstring command =
        L"--game " + quoteArgument(game.path()) + L" --result-file " + quoteArgument(path);

    // This run creates the file; the conversion below then finds an earlier result under the same
    // name and may replace it.
    ASSERT_EQ(runCommand(command + L" --identify").exitCode, 0u);
    EXPECT_EQ(json::parse(readFileBytes(path))["command"], "identify");
    ASSERT_EQ(runCommand(command + L" --to 1.14").exitCode, 0u);
    // Parsing also shows that the file was replaced: a second object appended to the first would
    // not parse.
    EXPECT_EQ(json::parse(readFileBytes(path))["level"], "1.14");
    // Only the result is left: no temporary beside it.
    size_t files = 0;
    WIN32_FIND_DATAW found{};
    // The pattern matches result.json and any longer name that begins with it, such as
    // result.json.korvelle-new.
    HANDLE search = FindFirstFileW(game.file(L"result.json*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // FindFirstFileW has already delivered the first match, so it is counted before the next
        // is asked for.
        do ++files;
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // With no match at all the count stays 0, so a missing result fails here too.
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace korvelle::e2e

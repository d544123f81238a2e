// A command nobody reads the output of says its outcome in the window's box:
// when a box is shown (a table of the facts), and which box each outcome gives.
#include "command_line/outcome_box.h"

#include <gtest/gtest.h>

#include <string>

#include "command_line/command_arguments.h"
#include "command_line/command_report.h"
#include "command_line/command_runner.h"
#include "command_line/level_spellings.h"
#include "platform/memory/memory_platform.h"
#include "switching/game_paths.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"

namespace korvelle::command_line {
namespace {

using platform::memory::MemoryPlatform;
using switching::testing::addPayloads;
using switching::testing::installOriginals;
using switching::testing::kGameDir;
using test_wording::said;
using test_wording::words;
using window_words::Tone;

// Started from a shortcut: no console, no handles, a user's visible desktop.
constexpr OutputFacts kShortcut{false, false, false, 1, true};

// Most rows change one thing against kShortcut, so a row that fails points at the fact or option
// that decided wrongly. One reason against the box is enough: nothing in the other facts or
// options brings it back.
TEST(OutcomeBoxRuleTest, OnlyWhenNobodyReadsTheOutputAndAUserCanSeeTheBox) {
    // The braces are positional. Facts are a console to attach to, output redirected, errors
    // redirected, the session number and a visible desktop; options are json, resultFile,
    // resultPipe and quiet. Sessions 1 and 2 both give a box and 0 does not, so the rule may not
    // be narrowed to session 1.
    const struct {
        const char* name;
        OutputFacts facts;
        OutputOptions options;
        bool box;
    } rows[] = {
        {"shortcut", kShortcut, {}, true},
        {"shortcut_in_session_2", {false, false, false, 2, true}, {}, true},
        {"console_to_attach", {true, false, false, 1, true}, {}, false},
        {"output_redirected", {false, true, false, 1, true}, {}, false},
        {"errors_redirected", {false, false, true, 1, true}, {}, false},
        {"both_redirected", {false, true, true, 1, true}, {}, false},
        {"session_0", {false, false, false, 0, true}, {}, false},
        {"invisible_station", {false, false, false, 1, false}, {}, false},
        {"system_startup_script", {false, false, false, 0, false}, {}, false},
        {"json", kShortcut, {true, false, false, false}, false},
        {"result_file", kShortcut, {false, true, false, false}, false},
        {"elevated_copy", kShortcut, {false, false, true, false}, false},
        {"quiet", kShortcut, {false, false, false, true}, false},
        {"console_and_quiet", {true, true, true, 1, true}, {false, false, false, true}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(showsOutcomeBox(row.facts, row.options), row.box) << row.name;
    }
}

// Takes the spelled arguments the whole way to a report: parse them, then either word the usage
// error or run the command on the in-memory system. A usage error returns before os is used, so
// such a case needs no files set up.
CommandReport runFromArguments(MemoryPlatform& os, std::vector<std::string> arguments) {
    const auto levels = levelSpellings();
    // The path callback hands back what it gets, so the game folder stays as the argument spells
    // it and does not depend on where the test runs.
    const auto parsed = parseArguments(arguments, levels, [](const std::wstring& p) { return p; });
    if (const auto* error = std::get_if<UsageError>(&parsed)) return usageReport(*error, levels);
    const CommandEnvironment environment{os.platform(), switching::testing::payloadCatalogue()};
    return runCommand(std::get<CommandRequest>(parsed), environment);
}

// The words, icon and absence of the window's box for the same outcome.
TEST(OutcomeBoxTest, EachOutcomeGivesTheBoxTheWindowWouldShow) {
    // Has to name the same folder as kGameDir, because that is where the blocks below install
    // their files.
    const std::string game = "--game=C:\\Games\\StarCraft";
    {
        // A refusal: the game's executable is held.
        MemoryPlatform os;
        addPayloads(os);
        installOriginals(os);
        // The held executable makes the conversion fail, so the --start in the same command must
        // not turn the answer into a started game.
        os.setLock(kGameDir + L"StarCraft.exe", platform::memory::FileLock::RunningImage);
        const CommandReport report = runFromArguments(os, {game, "--to", "1.14", "--start"});
        EXPECT_EQ(report.exitCode, ExitCode::Refused);
        // ASSERT, not EXPECT, because the next lines dereference the box.
        ASSERT_TRUE(report.box);
        EXPECT_EQ(report.box->tone, Tone::Warning);
        EXPECT_EQ(boxText(*report.box, words()), said(report.message))
            << "the window's words for the refusal";
    }
    {
        // Converted, not started: the window's message, no icon.
        MemoryPlatform os;
        addPayloads(os);
        installOriginals(os);
        // Differs from the next block only by the missing --start, so that option alone decides
        // between a box and none.
        const CommandReport report = runFromArguments(os, {game, "--to", "1.14"});
        EXPECT_EQ(report.exitCode, ExitCode::Done);
        ASSERT_TRUE(report.box);
        EXPECT_EQ(report.box->tone, Tone::Plain);
        EXPECT_FALSE(boxText(*report.box, words()).empty());
    }
    {
        // Converted and started: the game is the answer.
        MemoryPlatform os;
        addPayloads(os);
        installOriginals(os);
        const CommandReport report = runFromArguments(os, {game, "--to", "1.14", "--start"});
        EXPECT_EQ(report.started, true);
        EXPECT_FALSE(report.box);
    }
    {
        // The window shows what it found in its display, and nothing after a registry written.
        MemoryPlatform os;
        addPayloads(os);
        installOriginals(os);
        EXPECT_FALSE(runFromArguments(os, {game, "--identify"}).box);
        const CommandReport registry = runFromArguments(os, {game, "--import-registry"});
        // The exit code is checked first so that the missing box belongs to a success and not to a
        // failure nobody was told about.
        EXPECT_EQ(registry.exitCode, ExitCode::Done);
        EXPECT_FALSE(registry.box);
    }
    {
        // The game not found: the window's plain message.
        MemoryPlatform os;
        // Nothing was added to this os, so there is no game to find. The tone is Plain although
        // the command failed: it does not simply follow from the exit code.
        const CommandReport report = runFromArguments(os, {game, "--restore"});
        EXPECT_EQ(report.exitCode, ExitCode::GameNotFound);
        ASSERT_TRUE(report.box);
        EXPECT_EQ(report.box->tone, Tone::Plain);
    }
    {
        // Arguments that cannot be used are said too, whatever their spelling.
        MemoryPlatform os;
        const CommandReport report = runFromArguments(os, {"/to", "9.9"});
        EXPECT_EQ(report.exitCode, ExitCode::UsageError);
        ASSERT_TRUE(report.box);
        EXPECT_EQ(report.box->tone, Tone::Warning);
        EXPECT_EQ(boxText(*report.box, words()), said(report.message));
    }
}

// outputOptions reads the raw arguments and not a parsed request, since the box must also be
// decided for a command line that parseArguments turns down, such as one asking for level 9.9.
TEST(OutcomeBoxTest, TheOptionsThatRuleOutABoxAreReadInEitherSpellingWhateverIsWrong) {
    // An option counts as given even when its value is empty or missing: both "/result-file" with
    // "" and a bare "--result-file" set resultFile. The row starting with -JSON mixes dash, slash,
    // colon and upper case and gives json, resultFile and quiet, but not resultPipe.
    const struct {
        std::vector<std::string> arguments;
        OutputOptions options;
    } rows[] = {
        {{"--identify"}, {}},
        {{"/Quiet", "/identify"}, {false, false, false, true}},
        {{"/json", "/to", "9.9"}, {true, false, false, false}},
        {{"/result-file", "", "/x"}, {false, true, false, false}},
        {{"--result-file"}, {false, true, false, false}},
        {{"--result-pipe=x", "--frob"}, {false, false, true, false}},
        {{"-JSON", "-QUIET", "/RESULT-FILE:r.json"}, {true, true, false, true}},
        // A value is no option: a folder named "--json".
        {{"--game", "--json", "--identify"}, {}},
    };
    // The failure text uses the first argument, so a row needs at least one.
    for (const auto& row : rows) {
        const OutputOptions options = outputOptions(row.arguments);
        EXPECT_EQ(options.json, row.options.json) << row.arguments.front();
        EXPECT_EQ(options.resultFile, row.options.resultFile) << row.arguments.front();
        EXPECT_EQ(options.resultPipe, row.options.resultPipe) << row.arguments.front();
        EXPECT_EQ(options.quiet, row.options.quiet) << row.arguments.front();
    }
    // The second row's arguments again, now through the parser: both readers must agree that quiet
    // is set.
    auto quiet = parseArguments(std::vector<std::string>{"/Quiet", "/identify"}, levelSpellings(),
                                [](const std::wstring& p) { return p; });
    // Stops here on a usage error, where std::get would throw.
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(quiet));
    EXPECT_TRUE(std::get<CommandRequest>(quiet).quiet);
}

}  // namespace
}  // namespace korvelle::command_line

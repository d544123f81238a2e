// The README's batch recipes as printed: each ```bat block, its placeholders replaced from
// the one table below and nothing else, saved as a batch file and run by cmd in an ASCII
// folder; the line it logs, or what it makes, is what the recipe promises. The exit code a
// recipe logs is the tool's own, a refusal's 1 as well as a success's 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/handles.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/sample_game.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

#ifndef KORVELLE_README_PATH
#error "KORVELLE_README_PATH must name the README, as a Windows path"
#endif

namespace korvelle::e2e {
namespace {

using nlohmann::json;
using platform::win32::KernelHandle;

constexpr int k1161 = 12;  // the version index of 1.16.1, the level the recipes convert to
constexpr int kInstalled = 9;

struct Recipe {
    std::string name;  // from the mark "<!-- recipe: NAME -->" on the line before the block
    std::string text;
};

// The README beside the test program (the Windows test folder carries a copy), else the
// source tree's.
std::wstring readmePath() {
    const std::wstring beside = besideTestProgram(L"README.md");
    return fileExists(beside) ? beside : toWide(KORVELLE_README_PATH);
}

std::vector<std::string> readmeLines() {
    const std::vector<unsigned char> bytes = readFileBytes(readmePath());
    std::vector<std::string> lines(1);
    for (unsigned char c : bytes) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += static_cast<char>(c);
        }
    }
    return lines;
}

// Every ```bat block of the README, named by the mark before it (empty without one).
std::vector<Recipe> readmeRecipes() {
    const std::vector<std::string> lines = readmeLines();
    std::vector<Recipe> recipes;
    std::string previous;  // the last line that was not blank
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "```bat") {
            if (!lines[i].empty()) previous = lines[i];
            continue;
        }
        Recipe recipe;
        const std::string mark = "<!-- recipe: ";
        if (previous.starts_with(mark) && previous.ends_with(" -->")) {
            recipe.name = previous.substr(mark.size(), previous.size() - mark.size() - 4);
        }
        for (++i; i < lines.size() && lines[i] != "```"; ++i) recipe.text += lines[i] + "\r\n";
        recipes.push_back(recipe);
        previous.clear();
    }
    return recipes;
}

std::string recipeNamed(const std::string& name) {
    for (const Recipe& recipe : readmeRecipes()) {
        if (recipe.name == name) return recipe.text;
    }
    ADD_FAILURE() << "the README has no batch recipe marked <!-- recipe: " << name << " -->";
    return {};
}

// One case's folders: the game folder D:\Games\StarCraft stands for, with korvelle.exe in it
// (the recipes that call plain korvelle.exe run there), and the shares.
struct Places {
    GameFolder game = GameFolder::create(
        {.name = L"Games\\StarCraft", .versionIndex = kInstalled, .withKorvelle = true});
    std::wstring games = game.path().substr(0, game.path().rfind(L'\\'));
    std::wstring logs = freshTestFolder(L"logs");
    std::wstring images = freshTestFolder(L"images");
};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The placeholders the README's recipes use, and nothing else, replaced.
std::string withPlaces(std::string text, const Places& places) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"\\\\server\\tools\\korvelle.exe", toUtf8(korvelleExePath())},
        {"\\\\server\\logs\\", toUtf8(places.logs) + "\\"},
        {"\\\\server\\images\\", toUtf8(places.images) + "\\"},
        {"D:\\Games\\", toUtf8(places.games) + "\\"},
    };
    for (const auto& [printed, actual] : table) replaceAll(text, printed, actual);
    EXPECT_EQ(text.find("\\\\server\\"), std::string::npos) << "a placeholder not in the table:\n"
                                                            << text;
    EXPECT_EQ(text.find("D:\\"), std::string::npos) << "a placeholder not in the table:\n" << text;
    for (unsigned char c : text) EXPECT_LT(c, 0x80) << "the recipe is run from an ASCII path";
    return text;
}

std::wstring cmdPath() {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_GT(length, 0u);
    return std::wstring(system, length) + L"\\cmd.exe";
}

// Saves the recipe as a batch file and runs it as cmd runs a double-clicked one, in the
// game folder: with a console of its own, which the tool it starts attaches to (without
// one, that tool would take itself for a shortcut's and answer in a message box).
CommandRun runRecipe(const std::string& name, const Places& places) {
    const std::string text = withPlaces(recipeNamed(name), places);
    const std::wstring batch = joinPath(freshTestFolder(L"batch"), L"recipe.cmd");
    writeFileBytes(batch, std::vector<unsigned char>(text.begin(), text.end()));
    return runCommand(L"/c " + quoteArgument(batch), places.game.path(), cmdPath(), kStartTimeout,
                      OutputTo::File, CREATE_NEW_CONSOLE);
}

// The file's lines; none when it does not exist.
std::vector<std::string> linesOf(const std::wstring& path) {
    std::vector<std::string> lines;
    if (!fileExists(path)) return lines;
    std::string line;
    for (unsigned char c : readFileBytes(path)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string computerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    EXPECT_TRUE(GetComputerNameW(name, &size));
    return toUtf8(std::wstring(name, size));
}

TEST(BatchRecipes, EveryBatchBlockOfTheReadmeIsARecipeThisTestRuns) {
    const std::set<std::string> known = {"wait-at-a-prompt", "start-up-script", "export-registry",
                                         "log-on-a-share", "second-installation"};
    std::set<std::string> found;
    for (const Recipe& recipe : readmeRecipes()) {
        EXPECT_FALSE(recipe.name.empty())
            << "a ```bat block without a <!-- recipe: NAME --> mark before it:\n"
            << recipe.text;
        EXPECT_TRUE(known.contains(recipe.name)) << "no check for the recipe " << recipe.name;
        EXPECT_TRUE(found.insert(recipe.name).second) << "two recipes named " << recipe.name;
    }
    EXPECT_EQ(found, known);
}

TEST(BatchRecipes, WaitingAtAPromptEchoesTheExitCode) {
    const Places places;
    const CommandRun run = runRecipe("wait-at-a-prompt", places);
    // The echoed code is the last line cmd wrote.
    std::string output = run.output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    const size_t lastBreak = output.find_last_of('\n');
    const std::string last = lastBreak == std::string::npos ? output : output.substr(lastBreak + 1);
    EXPECT_EQ(last, "0") << run.output << run.errors;
    EXPECT_TRUE(places.game.holdsVersion(k1161));
}

TEST(BatchRecipes, TheStartUpScriptLogsTheToolsExitCodeARefusalsAsWellAsASuccesss) {
    const Places places;
    const std::wstring log = joinPath(places.logs, L"korvelle.log");
    {
        // The game's executable held, as a running game holds it: the conversion is refused.
        KernelHandle held(CreateFileW(places.game.gameFile(4).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
        const CommandRun refused = runRecipe("start-up-script", places);
        EXPECT_EQ(refused.exitCode, 0u) << "the script's last command is the log line";
        ASSERT_EQ(linesOf(log).size(), 1u) << refused.output << refused.errors;
    }
    EXPECT_TRUE(places.game.holdsVersion(kInstalled));

    const CommandRun done = runRecipe("start-up-script", places);
    const std::vector<std::string> lines = linesOf(log);
    ASSERT_EQ(lines.size(), 2u) << done.output << done.errors;
    const std::string computer = computerName();
    for (size_t i = 0; i < 2; ++i) {
        const std::string code = i == 0 ? " 1" : " 0";
        EXPECT_TRUE(lines[i].ends_with(code)) << lines[i];
        EXPECT_NE(lines[i].find(" " + computer + code), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(places.game.holdsVersion(k1161));

    // The result file the script names holds the same outcome.
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    const std::vector<unsigned char> bytes =
        readFileBytes(std::wstring(windows, length) + L"\\Temp\\korvelle.json");
    const json result = json::parse(std::string(bytes.begin(), bytes.end()), nullptr, false);
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result["exit_code"], 0);
    EXPECT_EQ(result["level"], "1.16.1");
}

TEST(BatchRecipes, TheRegistryExportWritesARegFileOnTheShare) {
    const Places places;
    const CommandRun run = runRecipe("export-registry", places);
    EXPECT_EQ(run.exitCode, 0u) << run.output << run.errors;
    const std::vector<unsigned char> bytes =
        readFileBytes(joinPath(places.images, L"starcraft.reg"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                            (bytes.size() - 2) / sizeof(wchar_t));
    EXPECT_EQ(text.rfind(L"Windows Registry Editor Version 5.00", 0), 0u) << toUtf8(text);
}

TEST(BatchRecipes, TheMenuIconWithALogConvertsStartsTheGameAndLogsOneLine) {
    const Places places;
    const CommandRun run = runRecipe("log-on-a-share", places);
    EXPECT_EQ(run.exitCode, 0u) << run.output << run.errors;

    std::optional<FoundGame> game;
    waitUntil([&] { return (game = findSampleGame(places.game.gameFile(4))).has_value(); },
              L"the sample game's window", kStartTimeout);
    TerminateProcess(game->process.get(), 0);
    WaitForSingleObject(game->process.get(), static_cast<DWORD>(kEventTimeout.count()));

    const std::vector<std::string> lines = linesOf(joinPath(places.logs, L"korvelle.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    const json line = json::parse(lines[0], nullptr, false);
    ASSERT_TRUE(line.is_object()) << lines[0];
    EXPECT_EQ(line["command"], "to");
    EXPECT_EQ(line["result"], "done");
    EXPECT_EQ(line["level"], "1.16.1");
    EXPECT_EQ(line["started"], true);
    EXPECT_EQ(line["computer"], computerName());
}

TEST(BatchRecipes, TheSecondInstallationIsMadeBesideTheFirst) {
    const Places places;
    const CommandRun run = runRecipe("second-installation", places);
    EXPECT_EQ(run.exitCode, 0u) << run.output << run.errors;
    const std::wstring made = joinPath(places.games, L"StarCraft 1.16.1");
    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = kGameFileNames[static_cast<size_t>(number - 1)];
        EXPECT_TRUE(sameContents(joinPath(made, name), payloadFile(k1161, number))) << toUtf8(name);
    }
    EXPECT_TRUE(places.game.holdsVersion(kInstalled)) << "the first installation is unchanged";
}

}  // namespace
}  // namespace korvelle::e2e

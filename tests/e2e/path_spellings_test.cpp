// Second names of a game folder with the real program: Wine's Z: drive is the
// Unix root, so Z:\…\<scratch>\game is the game folder under another drive
// letter, and Wine makes 8.3 short names of a form of its own. A --into to the
// game's 备份 under such a name is refused as the plain path is, and a usage
// error, the program run from outside the game folder, writes its log and its
// result file into none of the game's files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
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

std::wstring onDriveZ(const std::wstring& path) {
    std::wstring unix = toWide(unixPathOf(path));
    std::replace(unix.begin(), unix.end(), L'/', L'\\');
    return L"Z:" + unix;
}

std::wstring shortNameOf(const std::wstring& path) {
    std::wstring shortName(MAX_PATH, L'\0');
    const DWORD length =
        GetShortPathNameW(path.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    if (length == 0 || length >= shortName.size()) {
        ADD_FAILURE() << "no short name for " << toUtf8(path) << ": " << GetLastError();
        return path;
    }
    shortName.resize(length);
    return shortName;
}

// Before any backup exists: a 备份 made by the copy would be taken for a backup
// with no list, and no real one would be taken afterwards.
TEST(PathSpellings, IntoTheBackupUnderAnotherNameIsRefusedAndMakesNothing) {
    const GameFolder game =
        GameFolder::create({.name = L"a long game folder name", .versionIndex = kOriginal});
    const auto before = folderContents(game.path());
    const std::wstring backup = game.file(L"备份");
    const std::vector<std::wstring> spellings{
        onDriveZ(game.path()) + L"\\备份",
        shortNameOf(game.path()) + L"\\备份",
        L"\\\\?\\" + backup,
    };
    for (const std::wstring& spelling : spellings) {
        EXPECT_NE(spelling, backup);
        const CommandRun run = runCommand(L"--json --game " + quoteArgument(game.path()) +
                                          L" --to 1.16.1 --into " + quoteArgument(spelling));
        EXPECT_EQ(run.exitCode, 1u) << toUtf8(spelling) << ": " << run.output;
        EXPECT_EQ(jsonOutput(run)["reason"], "target-inside-game") << toUtf8(spelling);
        EXPECT_FALSE(directoryExists(backup)) << toUtf8(spelling);
        EXPECT_EQ(folderContents(game.path()), before) << toUtf8(spelling);
    }

    // The first conversion then takes the real backup.
    const CommandRun converted =
        runCommand(L"--json --game " + quoteArgument(game.path()) + L" --to 1.16.1");
    EXPECT_EQ(converted.exitCode, 0u) << converted.output;
    EXPECT_EQ(jsonOutput(converted)["backup"], json({{"taken", true}}));
    EXPECT_TRUE(fileExists(joinPath(backup, L"Korvelle.md5")));
}

// A second name of the backup's list made elsewhere (a hard link on the same
// drive, a symbolic link): no writer follows it into the list, which would then
// make the backup refuse as damaged.
TEST(PathSpellings, NoWriterReachesTheListThroughASecondName) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    const std::wstring folder = quoteArgument(game.path());
    ASSERT_EQ(runCommand(L"--game " + folder + L" --to 1.16.1").exitCode, 0u);
    const std::wstring list = game.file(L"备份\\Korvelle.md5");
    const auto listBefore = readFileBytes(list);
    const std::wstring elsewhere = freshTestFolder(L"elsewhere");
    const std::wstring hardLink = joinPath(elsewhere, L"list.md5");
    ASSERT_TRUE(CreateHardLinkW(hardLink.c_str(), list.c_str(), nullptr)) << GetLastError();
    const std::wstring symbolicLink = joinPath(elsewhere, L"list-link.md5");
    makeUnixLink(symbolicLink, list);

    for (const std::wstring& name : {hardLink, symbolicLink}) {
        const std::wstring quoted = quoteArgument(name);
        const struct {
            std::wstring arguments;
            DWORD exitCode;
        } runs[] = {
            // The command's outcome stands; only the log line is refused.
            {L"--game " + folder + L" --identify --log " + quoted, 0},
            {L"--game " + folder + L" --identify --result-file " + quoted, 2},
            {L"--game " + folder + L" --export-registry " + quoted, 2},
        };
        for (const auto& run : runs) {
            const CommandRun ran = runCommand(run.arguments);
            EXPECT_EQ(ran.exitCode, run.exitCode) << toUtf8(run.arguments) << ran.errors;
            EXPECT_EQ(readFileBytes(list), listBefore) << toUtf8(run.arguments);
        }
    }
    const CommandRun restored = runCommand(L"--json --game " + folder + L" --restore");
    EXPECT_EQ(restored.exitCode, 0u) << restored.output;
    EXPECT_TRUE(game.holdsVersion(kOriginal));
}

// The Group Policy recipe runs the program from a share, outside the game
// folder: a usage error still knows every --game it was given.
TEST(PathSpellings, AUsageErrorWritesIntoNoFileOfTheGameItNamed) {
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    const auto before = folderContents(game.path());
    const std::wstring folder = quoteArgument(game.path());
    const std::wstring exe = quoteArgument(game.file(L"StarCraft.exe"));
    const std::vector<std::wstring> runs{
        L"--game " + folder + L" --to 9.99 --log " + exe,
        L"--game=" + folder + L" --to 9.99 --log " +
            quoteArgument(onDriveZ(game.file(L"STORM.DLL"))),
        L"--game " + quoteArgument(freshTestFolder(L"other")) + L" --game " + folder +
            L" --identify --log " + exe,
        L"--json --game " + folder + L" --to 9.99 --result-file " +
            quoteArgument(game.file(L"StarCraft.exe.korvelle-none")),
        L"--json --game " + folder + L" --to 9.99 --result-file " +
            quoteArgument(game.file(L"BATTLE.SNP.korvelle-new")),
    };
    for (const std::wstring& arguments : runs) {
        const CommandRun run = runCommand(arguments);
        EXPECT_EQ(run.exitCode, 2u) << toUtf8(arguments) << ": " << run.output << run.errors;
        EXPECT_EQ(folderContents(game.path()), before) << toUtf8(arguments);
    }

    // Nothing there for the next start to take for an interrupted conversion.
    const CommandRun identified = runCommand(L"--json --identify --game " + folder);
    EXPECT_EQ(identified.exitCode, 0u) << identified.output;
    EXPECT_EQ(jsonOutput(identified)["level"], "1.11");
    EXPECT_EQ(folderContents(game.path()), before);
}

}  // namespace
}  // namespace korvelle::e2e

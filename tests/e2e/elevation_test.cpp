// The retry as administrator on the real (Wine) system: the elevated
// program's command line read back by CommandLineToArgvW, the elevated start
// of the program itself, and the refusals that offer the retry.
//
// Under Wine every process holds an administrator token and "runas" is a
// plain start, so the start itself is what is tested here.
//
// The test program doubles as the elevated program: started with
// "--elevated-child <pipe> ..." it writes the arguments it read into <pipe>,
// one a line, and ends with exit code 7, before GoogleTest's main runs.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elevation/child_command_line.h"
#include "elevation/elevation_offer.h"
#include "platform/win32/win32_elevation.h"
#include "platform/win32/win32_file_system.h"
#include "switching/backup.h"
#include "switching/file_replacement.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/text.h"

namespace {

using korvelle::elevation::quoteArgument;
namespace e2e = korvelle::e2e;
namespace error = korvelle::platform::error;

constexpr DWORD kChildExitCode = 7;

// The arguments as CommandLineToArgvW reads them, the program's own name first.
std::vector<std::wstring> argumentsOf(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> result;
    if (!arguments) return result;
    for (int i = 0; i < count; ++i) result.emplace_back(arguments[i]);
    LocalFree(arguments);
    return result;
}

int runChildIfAsked() {
    const std::vector<std::wstring> arguments = argumentsOf(GetCommandLineW());
    if (arguments.size() < 3 || arguments[1] != L"--elevated-child") return 0;
    std::wstring lines;
    for (std::size_t i = 3; i < arguments.size(); ++i) lines += arguments[i] + L"\n";
    const std::string utf8 = e2e::toUtf8(lines);
    const HANDLE pipe =
        CreateFileW(arguments[2].c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    WriteFile(pipe, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(pipe);
    ExitProcess(kChildExitCode);
}

// Runs during static initialisation, before GoogleTest's main.
[[maybe_unused]] const int childDispatch = runChildIfAsked();

// Arguments as the elevated program's command line holds them: folders with
// and without blanks, a trailing backslash, backslashes before a quote.
const std::vector<std::wstring> kArguments = {
    L"C:\\Program Files\\StarCraft\\",
    L"C:\\Games\\StarCraft\\",
    L"\\\\nas\\games\\星际 争霸\\",
    L"D:\\My Games\\SC\\\\",
    L"C:\\",
    L"",
    L"say \"hi\"",
    L"a\\\"b c",
    L"ends with a quote\"",
    L"--to",
    L"1.16.1",
};

TEST(ElevatedCommandLine, EveryQuotedArgumentIsReadBackUnchangedByCommandLineToArgvW) {
    std::wstring commandLine = L"\"C:\\Program Files\\Korvelle\\korvelle.exe\"";
    for (const std::wstring& argument : kArguments) commandLine += L" " + quoteArgument(argument);

    std::vector<std::wstring> expected = {L"C:\\Program Files\\Korvelle\\korvelle.exe"};
    expected.insert(expected.end(), kArguments.begin(), kArguments.end());
    EXPECT_EQ(argumentsOf(commandLine), expected) << e2e::toUtf8(commandLine);
}

// The child's result comes through the window's pipe; another process that
// connects first (here: this one, as a user swapping the channel would) is
// turned away, and a second pipe of the same name cannot be made.
TEST(ElevatedStart, RunsThisProgramWithTheParametersWaitsAndGivesItsExitCode) {
    korvelle::platform::win32::Win32Elevation elevation;
    const auto output = elevation.openResultChannel();
    ASSERT_TRUE(output.ok()) << output.error();
    EXPECT_EQ(output->rfind(L"\\\\.\\pipe\\korvelle-", 0), 0u);
    EXPECT_EQ(CreateNamedPipeW(output->c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 4096, 0,
                               nullptr),
              INVALID_HANDLE_VALUE);
    const HANDLE impostor =
        CreateFileW(output->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(impostor, INVALID_HANDLE_VALUE) << GetLastError();
    const char fake[] = "{\"command\":\"to\",\"result\":\"done\"}";
    DWORD written = 0;
    WriteFile(impostor, fake, sizeof fake - 1, &written, nullptr);

    std::wstring parameters = L"--elevated-child " + quoteArgument(*output);
    for (const std::wstring& argument : kArguments) parameters += L" " + quoteArgument(argument);
    const korvelle::platform::ElevatedRun run = elevation.runSelfElevated(parameters);

    EXPECT_EQ(run.status, korvelle::platform::ElevatedRunStatus::Finished) << run.error;
    EXPECT_EQ(run.exitCode, kChildExitCode);
    // Written before the child ended, so there once the start returns.
    std::wstring expected;
    for (const std::wstring& argument : kArguments) expected += argument + L"\n";
    EXPECT_EQ(e2e::toWide(run.result), expected);
    CloseHandle(impostor);
}

TEST(ElevatedStart, APathOnALocalDriveIsKeptAsItIs) {
    korvelle::platform::win32::Win32Elevation elevation;
    for (const std::wstring& path :
         {e2e::scratchFolder() + L"\\", std::wstring(L"C:\\windows\\"), std::wstring(L"game")}) {
        EXPECT_EQ(elevation.networkPath(path), path);
    }
}

// What the first-time backup and a replacement meet in a folder that refuses
// new files, through the real file system layer, and the same after the
// obstacle is lifted.
TEST(ElevationOffer, AnImmutableGameFolderRefusesForAccessRightsAndOffersTheRetry) {
    KORVELLE_SKIP_WITHOUT_IMMUTABLE_FOLDERS();
    const e2e::GameFolder game =
        e2e::GameFolder::create({.name = L"Star Craft", .versionIndex = 9});
    korvelle::platform::win32::Win32FileSystem files;
    const korvelle::switching::GameState state{game.pathWithBackslash(), true};
    const std::string content = "fresh STORM.DLL";
    const korvelle::switching::ReplacementItem items[] = {
        {L"STORM.DLL",
         [&](const std::wstring& temp) {
             return files.writeNewFile(
                 temp, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
         },
         {}}};

    {
        e2e::ImmutableFolder immutable(game.path());
        const korvelle::switching::BackupOutcome backup =
            korvelle::switching::takeBackup(files, state);
        EXPECT_EQ(backup.result, korvelle::switching::BackupResult::BackupIncomplete);
        EXPECT_EQ(backup.replace.code, error::kAccessDenied);
        EXPECT_TRUE(korvelle::elevation::offersElevation(backup));
    }
    {
        // Every change needs the folder's lock; taken before the folder refuses.
        auto lock = files.lockFolder(state.GameDir);
        ASSERT_TRUE(lock.ok()) << lock.error();
        e2e::ImmutableFolder immutable(game.path());
        const korvelle::switching::ReplaceOutcome replaced =
            korvelle::switching::replaceFilesAllOrNothing(files, state.GameDir, items);
        EXPECT_EQ(replaced.failure, korvelle::switching::ReplaceFailure::AccessDenied);
        EXPECT_TRUE(korvelle::elevation::offersElevation(replaced));
        EXPECT_TRUE(game.holdsVersion(9));
    }

    EXPECT_EQ(korvelle::switching::takeBackup(files, state).result,
              korvelle::switching::BackupResult::BackupTaken);
    auto lock = files.lockFolder(state.GameDir);
    ASSERT_TRUE(lock.ok()) << lock.error();
    EXPECT_TRUE(korvelle::switching::replaceFilesAllOrNothing(files, state.GameDir, items).ok());
    const std::vector<unsigned char> written = game.read(L"STORM.DLL");
    EXPECT_EQ(std::string(written.begin(), written.end()), content);
}

}  // namespace

namespace korvelle::e2e {
namespace {

// The elevated copy works only on the folder the window named: a folder put
// in its place under the same name (the user's own, swapped in between the
// offer and the elevated start) is refused before anything changes.
TEST(ElevatedCopy, RefusesAFolderPutInPlaceOfTheOneTheWindowNamed) {
    const GameFolder game = GameFolder::create({.name = L"named", .versionIndex = 3});
    const std::wstring identity = platform::win32::Win32Elevation().folderIdentity(game.path());
    ASSERT_FALSE(identity.empty());
    const std::wstring command = L"--json --game " + quoteArgument(game.path()) +
                                 L" --expect-folder " + identity + L" --to 1.14";

    const GameFolder other = GameFolder::create({.name = L"other", .versionIndex = 3});
    ASSERT_TRUE(MoveFileW(game.path().c_str(), (game.path() + L"-aside").c_str()));
    ASSERT_TRUE(MoveFileW(other.path().c_str(), game.path().c_str()));
    const CommandRun swapped = runCommand(command);
    EXPECT_EQ(swapped.exitCode, 1u) << swapped.output;
    EXPECT_NE(swapped.output.find("\"reason\":\"folder-changed\""), std::string::npos)
        << swapped.output;
    EXPECT_TRUE(game.holdsVersion(3));

    ASSERT_TRUE(MoveFileW(game.path().c_str(), other.path().c_str()));
    ASSERT_TRUE(MoveFileW((game.path() + L"-aside").c_str(), game.path().c_str()));
    const CommandRun named = runCommand(command);
    EXPECT_EQ(named.exitCode, 0u) << named.output;
    EXPECT_TRUE(game.holdsVersion(7));
}

}  // namespace
}  // namespace korvelle::e2e

// The command line and the game's registry key under HKEY_LOCAL_MACHINE: --import-registry
// writes the entries, and a command run away from the game finds it through "InstallPath".
// The key belongs to the whole prefix: each test starts and ends with it removed.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/game_key.h"
#include "tests/e2e/support/text.h"
#include "tests/support/game_registry_values.h"

namespace korvelle::e2e {
namespace {

const std::wstring kGameKey = testing_support::kGameRegistryKey;

void writeInstallPath(const std::wstring& path, DWORD type = REG_SZ) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey.c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        fail(L"cannot create the game's key");
    }
    const LSTATUS status =
        RegSetValueExW(key, L"InstallPath", 0, type, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) fail(L"cannot write InstallPath");
}

// A StarCraft.exe put where a wrong reading of "InstallPath" would look, outside the
// test's own folder: made with the folders it needs, and removed again with the
// folders it made.
class PlacedGame {
public:
    explicit PlacedGame(const std::filesystem::path& folder) : exe_(folder / L"StarCraft.exe") {
        if (std::filesystem::exists(exe_)) fail(L"already there: " + exe_.wstring());
        for (auto at = folder; !std::filesystem::exists(at); at = at.parent_path())
            made_.push_back(at);
        std::filesystem::create_directories(folder);
        copyFile(payloadFile(9, 4), exe_.wstring());
    }
    ~PlacedGame() {
        std::error_code ignored;
        std::filesystem::remove(exe_, ignored);
        for (const auto& folder : made_) std::filesystem::remove(folder, ignored);
    }
    PlacedGame(const PlacedGame&) = delete;
    PlacedGame& operator=(const PlacedGame&) = delete;

private:
    std::filesystem::path exe_;
    std::vector<std::filesystem::path> made_;  // innermost first
};

std::wstring systemDrive() {
    wchar_t drive[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"SystemDrive", drive, MAX_PATH) == 0) fail(L"no %SystemDrive%");
    return drive;
}

class CommandLineRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { gameKey_.atStart(); }
    void TearDown() override { gameKey_.atEnd(); }

private:
    GameKeyCleanup gameKey_;
};

TEST_F(CommandLineRegistryTest, ImportRegistryWritesTheEntriesForTheGivenFolder) {
    const GameFolder game = GameFolder::create({.name = L"星际争霸", .versionIndex = 3});

    const CommandRun result =
        runCommand(L"--import-registry --json --game " + quoteArgument(game.path()));

    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const auto object = nlohmann::json::parse(result.output);
    EXPECT_EQ(object["command"], "import-registry");
    EXPECT_EQ(object["result"], "done");
    for (const auto& value : testing_support::gameRegistryValues(game.pathWithBackslash())) {
        SCOPED_TRACE(toUtf8(value.key + L" " + value.name));
        EXPECT_EQ(readMachineString(value.key, value.name), value.data);
    }
}

TEST_F(CommandLineRegistryTest, WithoutGameTheRegistrysInstallationIsUsed) {
    const GameFolder game = GameFolder::create({.name = L"星际争霸", .versionIndex = 9});
    writeInstallPath(game.path());

    // korvelle.exe runs from the build folder, where there is no game.
    const CommandRun result = runCommand(L"--identify --json");

    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const auto object = nlohmann::json::parse(result.output);
    EXPECT_EQ(object["folder"], toUtf8(game.pathWithBackslash()));
    EXPECT_EQ(object["level"], "1.15.1");
}

// Only a full path names the game; a REG_EXPAND_SZ is expanded first. A game waits
// wherever a wrong reading would look: "SC" in the current folder, the current drive's
// root for an empty value, and %SystemDrive%\Games\SC, which a REG_SZ names literally.
TEST_F(CommandLineRegistryTest, InstallPathNamesTheGameOnlyAsAFullPath) {
    const std::wstring current = freshTestFolder(L"current");
    const std::wstring expanded = systemDrive() + L"\\Games\\SC";
    const PlacedGame relative(current + L"\\SC");
    const PlacedGame driveRoot(current.substr(0, 3));
    const PlacedGame underSystemDrive(expanded);
    const std::wstring exe = korvelleExePath();
    const std::wstring ownFolder = exe.substr(0, exe.find_last_of(L"\\/") + 1);

    const struct {
        const wchar_t* stored;
        DWORD type;
        bool found;
        std::wstring folder;
    } cases[] = {
        {L"SC", REG_SZ, false, ownFolder},
        {L"", REG_SZ, false, ownFolder},
        {L"%SystemDrive%\\Games\\SC", REG_EXPAND_SZ, true, expanded + L"\\"},
        {L"%SystemDrive%\\Games\\SC", REG_SZ, false, ownFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.stored) + (c.type == REG_EXPAND_SZ ? " (REG_EXPAND_SZ)" : ""));
        writeInstallPath(c.stored, c.type);

        // korvelle.exe runs from the build folder, where there is no game.
        const CommandRun result = runCommand(L"--identify --json", current);

        const auto object = nlohmann::json::parse(result.output);
        EXPECT_EQ(object["game_found"], c.found) << result.output;
        EXPECT_EQ(object["folder"], toUtf8(c.folder)) << result.output;
    }
}

// The ten values the game reads, by key and name.
std::map<std::wstring, std::optional<std::wstring>> gameValues() {
    std::map<std::wstring, std::optional<std::wstring>> values;
    for (const auto& value : testing_support::gameRegistryValues(L""))
        values[value.key + L" " + value.name] = readMachineString(value.key, value.name);
    return values;
}

// The .reg file, read back by the system's own reg.exe, writes what --import-registry
// writes; writing the file touches no key.
TEST_F(CommandLineRegistryTest, AnExportedRegFileImportsToTheValuesImportRegistryWrites) {
    const GameFolder game = GameFolder::create({.name = L"星际争霸", .versionIndex = 3});
    const std::wstring folder = L"--game " + quoteArgument(game.path());
    ASSERT_EQ(runCommand(L"--import-registry " + folder).exitCode, 0u);
    const auto imported = gameValues();
    ASSERT_EQ(imported.at(kGameKey + L" InstallPath"), game.pathWithBackslash());
    removeGameKey(false);

    const std::wstring file = game.file(L"星际争霸.reg");
    const CommandRun exported =
        runCommand(L"--json --export-registry " + quoteArgument(file) + L" " + folder);
    EXPECT_EQ(exported.exitCode, 0u) << exported.output;
    EXPECT_EQ(nlohmann::json::parse(exported.output)["command"], "export-registry");
    EXPECT_FALSE(machineKeyExists(kGameKey));
    const std::vector<unsigned char> bytes = readFileBytes(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);

    wchar_t system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const CommandRun reg =
        runCommand(L"import " + quoteArgument(file), {}, std::wstring(system) + L"\\reg.exe");
    EXPECT_EQ(reg.exitCode, 0u) << reg.output << reg.errors;
    EXPECT_EQ(gameValues(), imported);
}

}  // namespace
}  // namespace korvelle::e2e

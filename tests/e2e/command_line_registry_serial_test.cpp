// The command line and the game's registry key under HKEY_LOCAL_MACHINE: --import-registry
// writes the entries, and a command run away from the game finds it through "InstallPath".
// The key belongs to the whole prefix: each test starts and ends with it removed.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

// Runs korvelle.exe as a child process and checks its registry use in both directions: one test
// reads back what the program wrote, the other plants a value and checks the folder and level in
// the program's JSON answer. The helpers work on the real machine hive, and each of them asks for
// the 32-bit view; one that used another view could miss the values the rest handle. The fixture
// clears the game's key around each test, so no values carry over from one to the next.
const std::wstring kParentKey = L"SOFTWARE\\Blizzard Entertainment";
const std::wstring kGameKey = kParentKey + L"\\Starcraft";

// Gives nullopt when the key or value is missing, is of another type such as REG_DWORD, or does
// not fit in 1024 wide characters with its terminator. RegGetValueW guarantees the terminator, so
// the buffer converts without the returned size.
std::optional<std::wstring> readString(const std::wstring& keyPath, const std::wstring& name) {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, keyPath.c_str(), name.c_str(),
                     RRF_RT_REG_SZ | RRF_SUBKEY_WOW6432KEY, nullptr, value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(value);
}

void writeInstallPath(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey.c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        fail(L"cannot create the game's key");
    }
    // The size is in bytes and includes the terminator: 10 characters give (10 + 1) * 2 = 22. The
    // status is kept so that the key is closed before a failure is reported.
    const LSTATUS status =
        RegSetValueExW(key, L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) fail(L"cannot write InstallPath");
}

bool keyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void removeGameKey(bool removeParent) {
    HKEY parent = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kParentKey.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                      &parent) != ERROR_SUCCESS) {
        return;
    }
    // Takes subkeys such as DelOpt1 along. A game key that is already absent counts as removed.
    const LSTATUS status = RegDeleteTreeW(parent, L"Starcraft");
    RegCloseKey(parent);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        fail(L"cannot delete the game's key");
    }
    // Deletes the parent only if it has no subkeys left; the result is ignored, so a parent with
    // other subkeys simply stays.
    if (removeParent) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kParentKey.c_str(), KEY_WOW64_32KEY, 0);
}

class CommandLineRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any test writes, since creating the game's key also creates a missing
        // parent. TearDown removes the parent only if it was absent here.
        parentExisted_ = keyExists(kParentKey);
        removeGameKey(false);
    }
    void TearDown() override { removeGameKey(!parentExisted_); }

private:
    bool parentExisted_ = false;
};

TEST_F(CommandLineRegistryTest, ImportRegistryWritesTheEntriesForTheGivenFolder) {
    const GameFolder game = GameFolder::create({L"星际争霸", 3});

    const CommandRun result =
        runCommand(L"--import-registry --json --game " + quoteArgument(game.path()));

    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const auto object = nlohmann::json::parse(result.output);
    EXPECT_EQ(object["command"], "import-registry");
    EXPECT_EQ(object["result"], "done");
    const std::wstring folder = game.pathWithBackslash();
    EXPECT_EQ(readString(kGameKey, L"InstallPath"), folder);
    EXPECT_EQ(readString(kGameKey, L"Program"), folder + L"Starcraft.exe");
    // The literal stands for two backslashes between maps and save in the stored data.
    EXPECT_EQ(readString(kGameKey + L"\\DelOpt1", L"Path3"), folder + L"maps\\\\save");
}

TEST_F(CommandLineRegistryTest, WithoutGameTheRegistrysInstallationIsUsed) {
    const GameFolder game = GameFolder::create({L"星际争霸", 9});
    writeInstallPath(game.path());

    // korvelle.exe runs from the build folder, where there is no game.
    const CommandRun result = runCommand(L"--identify --json");

    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const auto object = nlohmann::json::parse(result.output);
    EXPECT_EQ(object["folder"], toUtf8(game.pathWithBackslash()));
    EXPECT_EQ(object["level"], "1.15.1");
}

}  // namespace
}  // namespace korvelle::e2e

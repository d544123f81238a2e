// The registry refusal that offers the retry as administrator, on the real
// (Wine) registry: the game's key given an empty DACL refuses "导入注册表"'s
// writes with access denied, and takes them once the DACL is back.
//
// The game's key under HKEY_LOCAL_MACHINE belongs to the whole prefix, so every test here
// starts and ends with it removed (in the 32-bit view, the one the program uses).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "elevation/elevation_offer.h"
#include "platform/win32/win32_registry.h"
#include "switching/registry_import.h"
#include "tests/e2e/support/refusals.h"

namespace korvelle::e2e {
namespace {

const wchar_t kParentKey[] = L"SOFTWARE\\Blizzard Entertainment";
const wchar_t kGameKeyName[] = L"Starcraft";
const std::wstring kGameKey = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";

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
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kParentKey, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                      &parent) == ERROR_SUCCESS) {
        RegDeleteTreeW(parent, kGameKeyName);
        RegCloseKey(parent);
    }
    if (removeParent) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kParentKey, KEY_WOW64_32KEY, 0);
}

class ElevationRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        parentExisted_ = keyExists(kParentKey);
        removeGameKey(false);
    }
    void TearDown() override { removeGameKey(!parentExisted_); }

    bool parentExisted_ = false;
};

TEST_F(ElevationRegistryTest, AKeyWithAnEmptyDaclRefusesForAccessRightsAndOffersTheRetry) {
    platform::win32::Win32Registry registry;
    const switching::GameState state{L"C:\\Games\\StarCraft\\", true};
    {
        RefusedRegistryKey refused(kGameKey);
        const switching::RegistryImportOutcome outcome = switching::refReg(registry, state);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, platform::error::kAccessDenied);
        EXPECT_EQ(outcome.failedValueName, L"InstallPath");
        EXPECT_TRUE(elevation::offersElevation(outcome));
    }
    EXPECT_TRUE(switching::refReg(registry, state).ok);
}

}  // namespace
}  // namespace korvelle::e2e

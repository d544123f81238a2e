// The game's registry entries with the real program: "导入注册表" writes them for the
// program's folder, and a program started away from the game finds it through
// "InstallPath".
//
// The game's key under HKEY_LOCAL_MACHINE belongs to the whole prefix, so every test here
// starts and ends with it removed (in the 32-bit view, the one the program uses).
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/game_registry_values.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

const std::wstring kNotFound = L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行";

const wchar_t kParentKey[] = L"SOFTWARE\\Blizzard Entertainment";
const wchar_t kGameKeyName[] = L"Starcraft";
const std::wstring kGameKey = testing_support::kGameRegistryKey;

class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(HKEY key) : key_(key) {}
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

private:
    HKEY key_ = nullptr;
};

RegistryKey openKey(const std::wstring& path, REGSAM rights) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, rights | KEY_WOW64_32KEY, &key) !=
        ERROR_SUCCESS) {
        return RegistryKey();
    }
    return RegistryKey(key);
}

bool keyExists(const std::wstring& path) { return static_cast<bool>(openKey(path, KEY_READ)); }

// The string value, or nothing when the key or the value is missing or not a REG_SZ.
std::optional<std::wstring> readString(const std::wstring& keyPath, const std::wstring& name) {
    const RegistryKey key = openKey(keyPath, KEY_QUERY_VALUE);
    if (!key) return std::nullopt;
    DWORD size = 0;
    if (RegGetValueW(key.get(), nullptr, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key.get(), nullptr, name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(),
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
}

RegistryKey createGameKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey.c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        fail(L"cannot create the game's key");
    }
    return RegistryKey(key);
}

void writeValue(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    const RegistryKey key = createGameKey();
    if (RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) !=
        ERROR_SUCCESS) {
        fail(L"cannot write " + name);
    }
}

void writeString(const std::wstring& name, const std::wstring& value) {
    writeValue(name, REG_SZ, value.c_str(),
               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Removes the game's key with everything under it, and its parent when the parent was
// not there before the test.
void removeGameKey(bool removeParent) {
    {
        const RegistryKey parent = openKey(kParentKey, KEY_ALL_ACCESS);
        if (!parent) return;
        const LSTATUS status = RegDeleteTreeW(parent.get(), kGameKeyName);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            fail(L"cannot delete the game's key");
    }
    if (removeParent) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kParentKey, KEY_WOW64_32KEY, 0);
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        parentExisted_ = keyExists(kParentKey);
        removeGameKey(false);
    }
    void TearDown() override {
        // The programs go first: one still running could write again.
        app_.reset();
        removeGameKey(!parentExisted_);
    }

    void start(const GameFolder& folder) {
        app_.reset();
        app_.emplace(folder.korvelleExe(), folder.path());
        window_ = app_->waitForWindow(kMainWindow);
    }

    std::wstring display(int controlId) const {
        return windowText(findChildById(window_, controlId).hwnd);
    }

    bool parentExisted_ = false;
    std::optional<AppUnderTest> app_;
    HWND window_ = nullptr;
};

using testing_support::gameRegistryValues;
using testing_support::GameRegistryValue;

void expectValuesFor(const std::wstring& gameDir) {
    for (const GameRegistryValue& value : gameRegistryValues(gameDir)) {
        SCOPED_TRACE(toUtf8(value.key + L" " + value.name));
        EXPECT_EQ(readString(value.key, value.name), value.data);
    }
}

TEST_F(RegistryTest, ImportWritesTheTenValuesForTheProgramsFolderAndAgainTheSame) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    // A value of the same name is overwritten; one of another name stays.
    writeString(L"Retail", L"kept");
    start(game);
    waitForText(findChildById(window_, id::lbl6).hwnd, L"1.15.1");

    const HWND importButton = findChildById(window_, id::btn4).hwnd;
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        // Put elsewhere before each press, so that each press is seen to write.
        writeString(L"InstallPath", L"C:\\Elsewhere\\");
        clickButton(importButton);
        waitUntil(
            [&] {
                for (const GameRegistryValue& value : gameRegistryValues(game.pathWithBackslash()))
                    if (readString(value.key, value.name) != value.data) return false;
                return true;
            },
            L"the import to write the ten values");
        // No box follows success.
        EXPECT_FALSE(tryWaitForMessageBox(app_->processId(), kAbsenceWatch).has_value());
        expectValuesFor(game.pathWithBackslash());
        EXPECT_EQ(readString(kGameKey, L"Retail"), L"kept");
    }
}

TEST_F(RegistryTest, AProgramAwayFromTheGameFindsItThroughInstallPath) {
    struct Case {
        const wchar_t* name;
        bool trailingBackslash;
    };
    const Case cases[] = {
        {L"without backslash", false},
        {L"with backslash", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        // The last case's program holds its folder.
        app_.reset();
        const GameFolder game = GameFolder::create({.name = L"game", .versionIndex = 11});
        const GameFolder tool = GameFolder::create({.name = L"tool", .withKorvelle = true});
        writeString(L"InstallPath", c.trailingBackslash ? game.pathWithBackslash() : game.path());

        start(tool);
        EXPECT_EQ(display(id::lbl5), game.pathWithBackslash());
        EXPECT_EQ(display(id::lbl6), L"1.13E");
        // Found at start-up, so the backup is taken there, not beside the program.
        EXPECT_TRUE(fileExists(game.file(L"备份\\StarCraft.exe")));
        EXPECT_FALSE(directoryExists(tool.file(L"备份")));
        removeGameKey(false);
    }
}

TEST_F(RegistryTest, AnInstallPathThatIsNoStringIsIgnored) {
    const GameFolder tool = GameFolder::create({.name = L"tool", .withKorvelle = true});
    const DWORD number = 1;
    writeValue(L"InstallPath", REG_DWORD, &number, sizeof(number));

    start(tool);
    EXPECT_EQ(display(id::lbl5), kNotFound);
    EXPECT_EQ(display(id::lbl6), L"");
    EXPECT_FALSE(tryWaitForMessageBox(app_->processId(), kAbsenceWatch).has_value());
}

}  // namespace
}  // namespace korvelle::e2e

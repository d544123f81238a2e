// The game's registry entries with the real program: "导入注册表" writes them for the
// program's folder, and a program started away from the game finds it through
// "InstallPath".
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "platform/win32/handles.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/game_key.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"
#include "tests/support/game_registry_values.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

// The whole text of the directory label is compared with this, so a change in the program's
// wording, even of one character, fails the test that expects no game.
const std::wstring kNotFound = L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行";

const std::wstring kGameKey = testing_support::kGameRegistryKey;

// Opens the key, or makes it when it is absent, so a caller need not know which. KEY_WOW64_32KEY
// picks the 32-bit view whatever the bitness of the test program. The handle has KEY_SET_VALUE
// alone and cannot read values back.
platform::win32::RegistryKeyHandle createGameKey() {
    platform::win32::RegistryKeyHandle key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey.c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, key.receive(),
                        nullptr) != ERROR_SUCCESS) {
        fail(L"cannot create the game's key");
    }
    return key;
}

// The key is opened anew for each value, so a write also works straight after the key was removed.
// `size` is in bytes, not characters.
void writeValue(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    const platform::win32::RegistryKeyHandle key = createGameKey();
    if (RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) !=
        ERROR_SUCCESS) {
        fail(L"cannot write " + name);
    }
}

// A REG_SZ size counts the terminating null: L"kept" is 4 characters, so (4 + 1) * 2 = 10 bytes
// are written.
void writeString(const std::wstring& name, const std::wstring& value) {
    writeValue(name, REG_SZ, value.c_str(),
               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { gameKey_.atStart(); }
    void TearDown() override {
        // The programs go first: one still running could write again.
        app_.reset();
        gameKey_.atEnd();
    }

    // Each start replaces window_, so control handles looked up before it belong to the earlier
    // program and must be fetched again.
    void start(const GameFolder& folder) {
        app_.reset();
        app_.emplace(folder.korvelleExe(), folder.path());
        window_ = app_->waitForWindow(kMainWindow);
    }

    // Reads the control once, without waiting, so start() must have run and the text must be set
    // by the time the main window is found.
    std::wstring display(int controlId) const {
        return windowText(findChildById(window_, controlId).hwnd);
    }

    GameKeyCleanup gameKey_;
    std::optional<AppUnderTest> app_;
    HWND window_ = nullptr;
};

using testing_support::GameRegistryValue;
using testing_support::gameRegistryValues;

// Expects rather than asserts, so one run reports every value that differs, each under its own key
// and name.
void expectValuesFor(const std::wstring& gameDir) {
    for (const GameRegistryValue& value : gameRegistryValues(gameDir)) {
        SCOPED_TRACE(toUtf8(value.key + L" " + value.name));
        EXPECT_EQ(readMachineString(value.key, value.name), value.data);
    }
}

TEST_F(RegistryTest, ImportWritesTheTenValuesForTheProgramsFolderAndAgainTheSame) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    // A value of the same name is overwritten; one of another name stays.
    writeString(L"Retail", L"kept");
    start(game);
    // Waits until the program has identified the folder and shown it, so the button is not pressed
    // during start-up.
    waitForText(findChildById(window_, id::lbl6).hwnd, L"1.15.1");

    const HWND importButton = findChildById(window_, id::btn4).hwnd;
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        // Put elsewhere before each press, so that each press is seen to write.
        writeString(L"InstallPath", L"C:\\Elsewhere\\");
        clickButton(importButton);
        // One value that differs makes the whole pass false, so the wait ends only when a single
        // pass finds them all in place.
        waitUntil(
            [&] {
                for (const GameRegistryValue& value : gameRegistryValues(game.pathWithBackslash()))
                    if (readMachineString(value.key, value.name) != value.data) return false;
                return true;
            },
            L"the import to write the ten values");
        // No box follows success.
        EXPECT_FALSE(tryWaitForMessageBox(app_->processId(), kAbsenceWatch).has_value());
        // Read again after the watch for a box: this catches a later change, and names the value
        // at fault, which the wait's message cannot.
        expectValuesFor(game.pathWithBackslash());
        EXPECT_EQ(readMachineString(kGameKey, L"Retail"), L"kept");
    }
}

TEST_F(RegistryTest, AProgramAwayFromTheGameFindsItThroughInstallPath) {
    struct Case {
        const wchar_t* name;
        bool trailingBackslash;
    };
    // Both spellings must be shown with the backslash, so the program has to add it in the first
    // case and not double it in the second.
    const Case cases[] = {
        {L"without backslash", false},
        {L"with backslash", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        // The last case's program holds its folder.
        app_.reset();
        // The tool's folder is created without a version, so the registry is what leads to the
        // game. Both names are used again in the second pass, when the earlier folders must no
        // longer be held.
        const GameFolder game = GameFolder::create({.name = L"game", .versionIndex = 11});
        const GameFolder tool = GameFolder::create({.name = L"tool", .withKorvelle = true});
        // Has to come before start(), as the program looks for the game while it starts.
        writeString(L"InstallPath", c.trailingBackslash ? game.pathWithBackslash() : game.path());

        start(tool);
        EXPECT_EQ(display(id::lbl5), game.pathWithBackslash());
        EXPECT_EQ(display(id::lbl6), L"1.13E");
        // Found at start-up, so the backup is taken there, not beside the program.
        EXPECT_TRUE(fileExists(game.file(L"备份\\StarCraft.exe")));
        EXPECT_FALSE(directoryExists(tool.file(L"备份")));
        // The next case begins without this one's entries; its writeString makes the key again.
        removeGameKey(false);
    }
}

TEST_F(RegistryTest, AnInstallPathThatIsNoStringIsIgnored) {
    const GameFolder tool = GameFolder::create({.name = L"tool", .withKorvelle = true});
    const DWORD number = 1;
    // The value exists under the right name but holds a 4-byte number, so its type is what the
    // program has to notice.
    writeValue(L"InstallPath", REG_DWORD, &number, sizeof(number));

    start(tool);
    EXPECT_EQ(display(id::lbl5), kNotFound);
    EXPECT_EQ(display(id::lbl6), L"");
    EXPECT_FALSE(tryWaitForMessageBox(app_->processId(), kAbsenceWatch).has_value());
}

}  // namespace
}  // namespace korvelle::e2e

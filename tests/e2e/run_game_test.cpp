// "运行星际" with the real program: the game starts without a word, and a game that
// cannot be started is reported with the system's reason.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/sample_game.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;
using platform::win32::KernelHandle;

TEST(RunGameTest, StartsTheGameSilently) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const KorvelleWindow korvelle(game);
    waitForText(korvelle.versionDisplay(), L"1.15.1");

    RunningGame running(korvelle.window, game.file(L"StarCraft.exe"));
    EXPECT_FALSE(tryWaitForMessageBox(korvelle.app.processId(), kAbsenceWatch).has_value());
    running.close();
}

// Each breaks the game's executable after the program found the game at start-up.
struct StartFailure {
    const char* name;
    DWORD code;  // what starting the executable then fails with
    std::function<std::optional<KernelHandle>(const GameFolder&)> breakGame;
};

const StartFailure kStartFailures[] = {
    {"missing", ERROR_FILE_NOT_FOUND,
     [](const GameFolder& game) -> std::optional<KernelHandle> {
         if (!DeleteFileW(game.file(L"StarCraft.exe").c_str()))
             failWithLastError(L"deleting StarCraft.exe");
         return std::nullopt;
     }},
    {"not a program", ERROR_BAD_EXE_FORMAT,
     [](const GameFolder& game) -> std::optional<KernelHandle> {
         writeFileBytes(game.file(L"StarCraft.exe"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'e', 'x',
                                                      'e', 'c', 'u', 't', 'a', 'b', 'l', 'e'});
         return std::nullopt;
     }},
    {"held open by another program", ERROR_SHARING_VIOLATION,
     [](const GameFolder& game) -> std::optional<KernelHandle> {
         HANDLE file = CreateFileW(game.file(L"StarCraft.exe").c_str(), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         if (file == INVALID_HANDLE_VALUE) failWithLastError(L"opening StarCraft.exe");
         return KernelHandle(file);
     }},
};

TEST(RunGameTest, AGameThatCannotStartIsReportedWithTheSystemsReason) {
    for (const StartFailure& c : kStartFailures) {
        SCOPED_TRACE(c.name);
        const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
        const KorvelleWindow korvelle(game);
        waitForText(korvelle.versionDisplay(), L"1.15.1");
        const std::optional<KernelHandle> held = c.breakGame(game);

        clickButton(korvelle.control(id::btn14));
        const MessageBoxWindow box = waitForMessageBox(korvelle.app.processId());
        EXPECT_EQ(iconColour(box), IconColour::Warning);
        // Read while the box is open: once it closes, an activation may look at the
        // folder afresh, and a held executable then reads as unknown.
        EXPECT_EQ(korvelle.versionShown(), L"1.15.1");
        box.press(IDOK);

        // The system's text names its object as "%1" for some codes: the file goes there.
        const std::wstring program = korvelle.directoryShown() + L"StarCraft.exe";
        std::wstring reason = platform::win32::formatWindowsError(c.code);
        for (std::size_t at = reason.find(L"%1"); at != std::wstring::npos; at = reason.find(L"%1"))
            reason.replace(at, 2, L"StarCraft.exe");
        EXPECT_EQ(box.text, L"无法启动游戏“" + program + L"”：" + reason);
        EXPECT_EQ(box.caption, L"Korvelle");
        EXPECT_EQ(box.buttonIds, std::vector<int>{IDOK});

        EXPECT_FALSE(findSampleGame(game.file(L"StarCraft.exe")).has_value());
        EXPECT_TRUE(korvelle.app.isRunning());
    }
}

}  // namespace
}  // namespace korvelle::e2e

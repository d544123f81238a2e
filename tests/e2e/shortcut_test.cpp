// The program started with arguments as a desktop shortcut or a cafe's menu
// starts it (ShellExecuteExW from a window program: no console, no standard
// handles): nobody reads its output, so it says the outcome in the window's box.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/win32/handles.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using platform::win32::KernelHandle;

constexpr int kOriginal = 3;  // 1.11

// korvelle.exe started through the launcher, which ends with its exit code.
struct ShortcutRun {
    AppUnderTest launcher;
    DWORD processId = 0;  // korvelle.exe's
};

ShortcutRun startAsShortcut(const std::wstring& folder, const std::wstring& parameters) {
    const std::wstring pidFile = joinPath(folder, L"pid.txt");
    ShortcutRun run{AppUnderTest(besideTestProgram(L"e2e_shortcut_launcher.exe"), folder,
                                 quoteArgument(pidFile) + L" " + quoteArgument(korvelleExePath()) +
                                     L" " + quoteArgument(folder) + L" " +
                                     quoteArgument(parameters))};
    waitUntil([&] { return fileExists(pidFile) || !run.launcher.isRunning(); },
              L"the launcher to start korvelle.exe", kStartTimeout);
    if (!fileExists(pidFile))
        fail(L"the launcher ended with " + std::to_wstring(run.launcher.waitForExit()));
    const std::vector<unsigned char> pid = readFileBytes(pidFile);
    run.processId = static_cast<DWORD>(std::stoul(std::string(pid.begin(), pid.end())));
    return run;
}

std::wstring withoutCarriageReturns(std::wstring text) {
    std::erase(text, L'\r');
    return text;
}

// StarCraft.exe open as the running game holds it: no writing, no deleting.
KernelHandle holdGame(const GameFolder& game) {
    HANDLE file = CreateFileW(game.file(L"StarCraft.exe").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) failWithLastError(L"opening StarCraft.exe");
    return KernelHandle(file);
}

// The cafe's menu icon while the game runs: one box with the refusal, exit code 1.
TEST(ShortcutTest, ARefusalIsShownInOneBoxWithItsWordsAndTheExitCodeStays) {
    const GameFolder game = GameFolder::create({.name = L"游戏", .versionIndex = kOriginal});
    const KernelHandle held = holdGame(game);
    const std::wstring arguments = L"--game " + quoteArgument(game.path()) + L" --to 1.13e --start";
    // What the refusal says, as a script reads it.
    const CommandRun told = runCommand(arguments + L" --json");
    ASSERT_EQ(told.exitCode, 1u) << told.output;
    const auto json = nlohmann::json::parse(told.output);
    ASSERT_EQ(json["reason"], "file-in-use") << told.output;
    const std::wstring refusal = toWide(json["message"].get<std::string>());

    ShortcutRun run = startAsShortcut(game.path(), arguments);
    const MessageBoxWindow box = waitForMessageBox(run.processId);
    EXPECT_EQ(box.caption, L"Korvelle");
    EXPECT_EQ(withoutCarriageReturns(box.text), withoutCarriageReturns(refusal));
    EXPECT_EQ(iconColour(box), IconColour::Warning);
    EXPECT_EQ(box.buttonIds, std::vector<int>{IDOK});
    box.press(IDOK);
    EXPECT_FALSE(tryWaitForMessageBox(run.processId, kAbsenceWatch)) << "a second box";
    EXPECT_EQ(run.launcher.waitForExit(), 1u);
    EXPECT_TRUE(game.holdsVersion(kOriginal));
}

// Done without --start: the window's message; --quiet, --json or a result file: no box,
// the same exit code.
TEST(ShortcutTest, ADoneCommandShowsTheWindowsMessageAndQuietShowsNone) {
    const GameFolder game = GameFolder::create({.name = L"游戏", .versionIndex = kOriginal});
    const std::wstring folder = L"--game " + quoteArgument(game.path());

    ShortcutRun done = startAsShortcut(game.path(), folder + L" /to 1.14");
    const MessageBoxWindow box = waitForMessageBox(done.processId);
    EXPECT_EQ(box.caption, L"Korvelle");
    EXPECT_EQ(box.text, L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！");
    EXPECT_EQ(iconColour(box), IconColour::None);
    box.press(IDOK);
    EXPECT_EQ(done.launcher.waitForExit(), 0u);
    EXPECT_TRUE(game.holdsVersion(7));

    const KernelHandle held = holdGame(game);
    for (const std::wstring& silent :
         {std::wstring(L"/Quiet"), std::wstring(L"--json"),
          L"--result-file " + quoteArgument(joinPath(game.path(), L"r.json"))}) {
        SCOPED_TRACE(toUtf8(silent));
        ShortcutRun quiet = startAsShortcut(game.path(), folder + L" --to 1.16.1 " + silent);
        const std::optional<DWORD> exitCode = quiet.launcher.tryWaitForExit(kEventTimeout);
        EXPECT_FALSE(tryWaitForMessageBox(quiet.processId, std::chrono::milliseconds(0)));
        ASSERT_TRUE(exitCode.has_value()) << "it waits, on a box nobody asked for?";
        EXPECT_EQ(*exitCode, 1u);
    }
    EXPECT_TRUE(game.holdsVersion(7));
}

}  // namespace
}  // namespace korvelle::e2e

// The elevated copy's result pipe, as the window makes it: a write the pipe
// refuses (the window gone, the pipe closed) is not taken for success.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/win32/handles.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

using platform::win32::KernelHandle;

// A name of the window's form: "korvelle-" and 32 hexadecimal digits.
std::wstring pipeName() {
    wchar_t digits[33];
    std::swprintf(digits, 33, L"%08lx%08lx%016llx", GetCurrentProcessId(), GetTickCount(),
                  static_cast<unsigned long long>(GetCurrentThreadId()));
    return L"\\\\.\\pipe\\korvelle-" + std::wstring(digits);
}

TEST(ResultPipe, AWriteThePipeRefusesEndsWithTheUnexpectedExitCode) {
    const GameFolder game = GameFolder::create({.versionIndex = 3});
    const std::wstring name = pipeName();
    KernelHandle pipe(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 64 * 1024, 0, nullptr));
    ASSERT_TRUE(pipe.valid()) << GetLastError();
    KernelHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = connected.get();
    const bool connectedAtOnce = ConnectNamedPipe(pipe.get(), &overlapped);
    ASSERT_TRUE(!connectedAtOnce &&
                (GetLastError() == ERROR_IO_PENDING || GetLastError() == ERROR_PIPE_CONNECTED));
    if (GetLastError() == ERROR_PIPE_CONNECTED) SetEvent(connected.get());

    // Paused before its first rename, long after it opened the pipe: the
    // pipe is closed by then.
    std::wstring faults = korvelleExePath();
    faults = faults.substr(0, faults.find_last_of(L"\\/") + 1) + L"korvelle_faults.exe";
    ScopedEnvironment pauseAt(L"KORVELLE_PAUSE_BEFORE_MOVE", L"1");
    ScopedEnvironment pauseFor(L"KORVELLE_PAUSE_MS", L"5000");
    AppUnderTest copy(
        faults, game.path(),
        L"--game " + quoteArgument(game.path()) + L" --to 1.14 --result-pipe " + name);
    waitUntil([&] { return WaitForSingleObject(connected.get(), 0) == WAIT_OBJECT_0; },
              L"the copy to open the result pipe", kStartTimeout);
    DisconnectNamedPipe(pipe.get());

    EXPECT_EQ(copy.waitForExit(kEventTimeout), 8u);
    // The command itself was done.
    EXPECT_EQ(jsonOutput(runOnGame(game, L"--identify --json"))["level"], "1.14");
}

}  // namespace
}  // namespace korvelle::e2e

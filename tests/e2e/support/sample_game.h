// The sample game that stands in for StarCraft.exe in a game folder, started by the
// program's own "运行星际" button.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/handles.h"

namespace korvelle::e2e {

struct FoundGame {
    HWND window = nullptr;
    platform::win32::KernelHandle process;
};

// A visible sample game window whose process runs `exePath` (of any case): tests in
// parallel run sample games of their own. Captions are read without a message: this
// looks at every process's windows, and any of them may be busy or just closing.
std::optional<FoundGame> findSampleGame(const std::wstring& exePath);

// Clicks the main window's "运行星际" button and waits for the game's window; ends the
// game when the test ends if it still runs.
class RunningGame {
public:
    RunningGame(HWND mainWindow, const std::wstring& exePath);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Closes the game's window and waits until the game has ended.
    void close();

private:
    FoundGame game_;
};

}  // namespace korvelle::e2e

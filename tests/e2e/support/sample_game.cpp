/*
 * Gets the sample game running through the main window's button and keeps hold of its process
 * until it ends. After the click, RunningGame polls findSampleGame, which walks the top-level
 * windows and hands back a window together with an open process handle. That handle decides how
 * the game ends: close() asks the window to close, waits on the process and empties the handle,
 * while the destructor terminates a game whose handle is still held.
 */
#include "tests/e2e/support/sample_game.h"

#include <string_view>
#include <utility>

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

std::optional<FoundGame> findSampleGame(const std::wstring& exePath) {
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        // GetWindowTextW reads another process's caption without a message, so a window
        // that closes meanwhile (another test's) just reads as empty.
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        if (!IsWindowVisible(window) ||
            !std::wstring_view(caption).starts_with(L"StarCraft sample"))
            continue;
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        // One handle serves all later uses: querying the image path here, terminating in the
        // destructor, and waiting in both the destructor and close().
        platform::win32::KernelHandle process(OpenProcess(
            PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
        if (!process) continue;
        wchar_t image[MAX_PATH];
        DWORD size = MAX_PATH;
        if (!QueryFullProcessImageNameW(process.get(), 0, image, &size)) continue;
        if (CompareStringOrdinal(image, -1, exePath.c_str(), -1, TRUE) != CSTR_EQUAL) continue;
        return FoundGame{window, std::move(process)};
    }
    return std::nullopt;
}

RunningGame::RunningGame(HWND mainWindow, const std::wstring& exePath) {
    clickButton(findChildById(mainWindow, app::control_id::btn14).hwnd);
    waitUntil(
        [&] {
            std::optional<FoundGame> found = findSampleGame(exePath);
            if (found) game_ = std::move(*found);
            return found.has_value();
        },
        L"the sample game's window", kStartTimeout);
}

RunningGame::~RunningGame() {
    // Empty after close() has succeeded, so nothing is terminated twice.
    if (game_.process) {
        TerminateProcess(game_.process.get(), 1);
        // TerminateProcess only starts the ending; the wait gives the process time to be gone.
        WaitForSingleObject(game_.process.get(), static_cast<DWORD>(kEventTimeout.count()));
    }
}

void RunningGame::close() {
    closeWindow(game_.window);
    if (WaitForSingleObject(game_.process.get(), static_cast<DWORD>(kUiTimeout.count())) !=
        WAIT_OBJECT_0)
        fail(L"timed out after " + std::to_wstring(kUiTimeout.count()) +
             L" ms waiting for the sample game to end after its window was closed");
    game_.process.reset();
}

}  // namespace korvelle::e2e

// A program started for one test. The destructor ends it if it still runs, so a failed
// test leaves nothing behind.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/win32/handles.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

// Which top-level window to wait for; an empty field matches anything.
struct WindowMatch {
    std::wstring className;
    std::wstring captionPrefix;
};

class AppUnderTest {
public:
    // Starts `exePath` (as the explicit application name) in `workingDir`, with an
    // optional argument string appended to the quoted program path.
    AppUnderTest(const std::wstring& exePath, const std::wstring& workingDir,
                 const std::wstring& arguments = {});
    ~AppUnderTest();

    AppUnderTest(const AppUnderTest&) = delete;
    AppUnderTest& operator=(const AppUnderTest&) = delete;
    AppUnderTest(AppUnderTest&&) noexcept = default;
    AppUnderTest& operator=(AppUnderTest&&) noexcept;

    DWORD processId() const { return processId_; }
    HANDLE processHandle() const { return process_.get(); }

    // Waits for a visible top-level window of this process (only this one: tests run in
    // parallel) that matches, and then until that window answers messages, both within
    // `timeout`. Fails on timeout, or when the process exits first.
    HWND waitForWindow(const WindowMatch& match, std::chrono::milliseconds timeout = kStartTimeout);
    // The same without waiting: a matching window now, if any.
    std::optional<HWND> findWindow(const WindowMatch& match) const;

    bool isRunning() const;
    // Waits for the process to end and returns its exit code; fails on timeout.
    DWORD waitForExit(std::chrono::milliseconds timeout = kUiTimeout);
    std::optional<DWORD> tryWaitForExit(std::chrono::milliseconds timeout);
    // Ends the process (if running) and waits until it is gone.
    void terminate();

private:
    [[noreturn]] void failExited(const std::wstring& before) const;

    platform::win32::KernelHandle process_;
    DWORD processId_ = 0;
    std::wstring exePath_;
};

}  // namespace korvelle::e2e

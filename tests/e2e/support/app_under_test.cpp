/*
 * Starts a program for a test, watches its windows and its exit, and ends it when its owner goes
 * away. The constructor keeps the process handle and id: windows are looked up by id, while
 * running state and exit code come from the handle. waitForWindow first polls findWindow and then
 * the window's answers, both against one deadline, and tells an early exit from a timeout. The
 * destructor and move assignment go through terminate, which leaves the handle open, so an exit
 * code can still be read afterwards.
 */
#include "tests/e2e/support/app_under_test.h"

#include <algorithm>
#include <vector>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"

namespace korvelle::e2e {
namespace {

// The class must match in full, the caption only at its start. A caption shorter than the prefix
// does not match: "Kor" fails against "Korvelle".
bool matches(HWND hwnd, const WindowMatch& match) {
    if (!match.className.empty() && windowClassName(hwnd) != match.className) return false;
    if (!match.captionPrefix.empty() &&
        windowCaption(hwnd).compare(0, match.captionPrefix.size(), match.captionPrefix) != 0) {
        return false;
    }
    return true;
}

std::wstring describe(const WindowMatch& match) {
    std::wstring text = L"a window";
    if (!match.className.empty()) text += L" of class '" + match.className + L"'";
    if (!match.captionPrefix.empty())
        text += L" with a caption starting '" + match.captionPrefix + L"'";
    return text;
}

}  // namespace

AppUnderTest::AppUnderTest(const std::wstring& exePath, const std::wstring& workingDir,
                           const std::wstring& arguments)
    : exePath_(exePath) {
    // The quotes keep a path with spaces together as the first argument. The arguments are
    // appended as they are, so the caller quotes them.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    // CreateProcessW may write to its command line, so it gets a writable copy with its own
    // terminating null.
    std::vector<wchar_t> mutableCommandLine(commandLine.begin(), commandLine.end());
    mutableCommandLine.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // An empty workingDir becomes null, and the program then starts in the test's own current
    // directory.
    if (!CreateProcessW(exePath.c_str(), mutableCommandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, workingDir.empty() ? nullptr : workingDir.c_str(), &startup,
                        &info)) {
        failWithLastError(L"CreateProcessW(" + exePath + L") in '" + workingDir + L"'");
    }
    // Only the process handle is kept. While it is open, Windows does not reuse the process id, so
    // searches by id cannot hit another process.
    CloseHandle(info.hThread);
    process_ = platform::win32::KernelHandle(info.hProcess);
    processId_ = info.dwProcessId;
}

AppUnderTest& AppUnderTest::operator=(AppUnderTest&& other) noexcept {
    if (this != &other) {
        // Ends the process held so far before its handle is replaced; otherwise it would run on
        // with no owner.
        terminate();
        process_ = std::move(other.process_);
        processId_ = other.processId_;
        exePath_ = std::move(other.exePath_);
    }
    return *this;
}

AppUnderTest::~AppUnderTest() { terminate(); }

void AppUnderTest::terminate() {
    if (!process_) return;
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 0xDEAD);
        // TerminateProcess only starts the ending, so this waits, up to kUiTimeout, for the
        // process to be gone and its files released.
        WaitForSingleObject(process_.get(), static_cast<DWORD>(kUiTimeout.count()));
    }
}

std::optional<HWND> AppUnderTest::findWindow(const WindowMatch& match) const {
    for (HWND hwnd : topLevelWindowsOf(processId_)) {
        if (matches(hwnd, match)) return hwnd;
    }
    return std::nullopt;
}

HWND AppUnderTest::waitForWindow(const WindowMatch& match, std::chrono::milliseconds timeout) {
    const auto started = std::chrono::steady_clock::now();
    std::optional<HWND> found;
    const bool appeared = pollUntil(
        [&] {
            found = findWindow(match);
            return found.has_value() || !isRunning();
        },
        timeout);
    // The poll also stops when the process exits, so appeared without a found window means an
    // early exit, not a timeout.
    if (!found) {
        if (appeared) failExited(L"showing " + describe(match));
        fail(L"timed out after " + std::to_wstring(timeout.count()) + L" ms waiting for " +
             describe(match) + L" of " + exePath_);
    }

    // Shown is not yet ready: the first program to draw text in a fresh prefix may spend
    // seconds while Wine loads its fonts, and a busy machine slows every start.
    const HWND window = *found;
    // What remains of the one timeout: if the window took 4000 of 10000 ms, 6000 are left for it
    // to answer. It can fall below zero.
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            started + timeout - std::chrono::steady_clock::now());
    };
    bool answered = false;
    pollUntil(
        [&] {
            // Each try lasts at most 500 ms, so an exit is noticed soon, and at least 1 ms, as
            // left() may be negative: 6000 gives 500, 200 gives 200, -3 gives 1.
            answered = answersMessages(window, std::clamp(left(), 1ms, 500ms));
            return answered || !isRunning();
        },
        left());
    if (answered) return window;
    if (!isRunning()) failExited(L"its " + nameWindow(window) + L" answered");
    fail(L"the " + nameWindow(window) + L" of " + exePath_ + L" did not answer messages within " +
         std::to_wstring(timeout.count()) + L" ms");
}

// Called once the process has been seen to end, so the code read here is its final one.
void AppUnderTest::failExited(const std::wstring& before) const {
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    fail(exePath_ + L" exited with code " + std::to_wstring(code) + L" before " + before);
}

bool AppUnderTest::isRunning() const {
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> AppUnderTest::tryWaitForExit(std::chrono::milliseconds timeout) {
    // Anything but a signalled handle, a failed wait included, comes back as no exit code. A
    // timeout of zero only checks.
    if (WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code)) failWithLastError(L"GetExitCodeProcess");
    return code;
}

DWORD AppUnderTest::waitForExit(std::chrono::milliseconds timeout) {
    if (auto code = tryWaitForExit(timeout)) return *code;
    fail(L"timed out after " + std::to_wstring(timeout.count()) + L" ms waiting for " + exePath_ +
         L" to exit");
}

}  // namespace korvelle::e2e

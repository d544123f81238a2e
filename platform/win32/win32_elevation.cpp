#include "platform/win32/win32_elevation.h"

#include <shellapi.h>
#include <winnetwk.h>

#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

namespace korvelle::platform::win32 {
namespace {

std::wstring ownExecutable() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

ErrorCode lastError() {
    const DWORD code = ::GetLastError();
    return code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code;
}

// Waits for the process while dispatching the thread's messages, so that
// the owner still paints; the owner is disabled, and a disabled window's
// buttons take no click. A WM_QUIT seen meanwhile is posted again for the
// program's own loop.
void waitDispatching(HANDLE process) {
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        const DWORD woken = ::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) break;  // ended, or the wait failed
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(message.wParam);
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    if (quit) ::PostQuitMessage(quitCode);
}

}  // namespace

ElevatedRun Win32Elevation::runSelfElevated(const std::wstring& parameters) {
    // Started from a mapped drive, the program is named by its network path too.
    const std::wstring own = ownExecutable();
    if (own.empty()) return ElevatedRun{ElevatedRunStatus::NotStarted, lastError(), 0};
    const std::wstring exe = networkPath(own);
    const HWND owner = owner_ ? owner_() : nullptr;

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = exe.c_str();
    info.lpParameters = parameters.c_str();
    // The command line opens no window.
    info.nShow = SW_HIDE;
    auto* execute = shell32().find<decltype(::ShellExecuteExW)>("ShellExecuteExW");
    if (!execute) return ElevatedRun{ElevatedRunStatus::NotStarted, shell32().error(), 0};
    if (!execute(&info)) {
        const ErrorCode code = lastError();
        if (code == ERROR_CANCELLED) return ElevatedRun{ElevatedRunStatus::Declined, code, 0};
        return ElevatedRun{ElevatedRunStatus::NotStarted, code, 0};
    }
    KernelHandle process(info.hProcess);
    // An executable always gives its process; without one there is nothing to wait for.
    if (!process) return ElevatedRun{ElevatedRunStatus::NotStarted, ERROR_INVALID_HANDLE, 0};

    // Like a modal box: no click reaches the window while the other copy works.
    const bool disabled = owner && ::IsWindowEnabled(owner);
    if (disabled) ::EnableWindow(owner, FALSE);
    waitDispatching(process.get());
    if (disabled) ::EnableWindow(owner, TRUE);

    // It ran either way; without its exit code, its result file tells what it did.
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(process.get(), &exitCode))
        return ElevatedRun{ElevatedRunStatus::Finished, lastError(), 0xFFFFFFFF};
    return ElevatedRun{ElevatedRunStatus::Finished, error::kSuccess, exitCode};
}

std::wstring Win32Elevation::networkPath(const std::wstring& path) {
    // Only a drive-letter path can be on a mapped drive.
    if (path.size() < 2 || path[1] != L':') return path;
    auto* get = mpr().find<decltype(::WNetGetUniversalNameW)>("WNetGetUniversalNameW");
    if (!get) return path;
    std::vector<unsigned char> buffer(sizeof(UNIVERSAL_NAME_INFOW) + 1024 * sizeof(wchar_t));
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD result = get(path.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.data(), &size);
        if (result == ERROR_MORE_DATA && size > buffer.size()) {
            buffer.resize(size);
            continue;
        }
        // A local drive answers ERROR_NOT_CONNECTED (or another error): kept as it is.
        if (result != NO_ERROR) return path;
        const auto* info = reinterpret_cast<const UNIVERSAL_NAME_INFOW*>(buffer.data());
        if (!info->lpUniversalName || !*info->lpUniversalName) return path;
        return info->lpUniversalName;
    }
    return path;
}

Result<std::wstring> Win32Elevation::newTemporaryFile() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return Result<std::wstring>::failure(lastError());
    wchar_t file[MAX_PATH];
    if (::GetTempFileNameW(folder, L"kor", 0, file) == 0)
        return Result<std::wstring>::failure(lastError());
    return std::wstring(file);
}

}  // namespace korvelle::platform::win32

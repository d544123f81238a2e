#include "platform/win32/win32_elevation.h"

#include <sddl.h>
#include <shellapi.h>
#include <winnetwk.h>

#include <vector>

#include "platform/win32/file_identity.h"
#include "platform/win32/handles.h"
#include "platform/win32/own_program.h"
#include "platform/win32/system_library.h"

namespace korvelle::platform::win32 {
namespace {

ErrorCode lastError() {
    const DWORD code = ::GetLastError();
    return code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code;
}

// Dispatches the thread's messages that are there, so that the owner still
// paints; the owner is disabled, and a disabled window's buttons take no
// click. A WM_QUIT seen is kept for the program's own loop.
void dispatchMessages(bool& quit, int& quitCode) {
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

// The result pipe while the child runs: a client is accepted only when it is
// the child itself; any other is disconnected and the pipe waits again.
class PipeReader {
public:
    PipeReader(HANDLE pipe, DWORD childId) : pipe_(pipe), childId_(childId) {
        event_ = KernelHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (pipe_ && event_) listen();
    }
    ~PipeReader() {
        if (pending_) {
            ::CancelIo(pipe_);
            DWORD ignored = 0;
            ::GetOverlappedResult(pipe_, &overlapped_, &ignored, TRUE);
        }
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    HANDLE event() const { return pending_ ? event_.get() : nullptr; }

    // The connection or read the event signalled is done: take it in.
    void step() {
        DWORD transferred = 0;
        const bool ok = ::GetOverlappedResult(pipe_, &overlapped_, &transferred, FALSE);
        if (!ok && ::GetLastError() == ERROR_IO_INCOMPLETE) return;
        pending_ = false;
        if (!connected_) {
            if (!ok && ::GetLastError() != ERROR_PIPE_CONNECTED) return;
            accept();
            return;
        }
        if (!ok) return;  // the child closed its end: all of it is in
        bytes_.append(buffer_, transferred);
        read();
    }

    // After the child ended: what it wrote is in the pipe's buffer. A read
    // ends now that its writer is gone; a connection nobody made never does,
    // so that one is not waited for.
    std::string finish() {
        while (pending_) {
            DWORD transferred = 0;
            const bool ok =
                ::GetOverlappedResult(pipe_, &overlapped_, &transferred, connected_ ? TRUE : FALSE);
            const DWORD code = ok ? ERROR_SUCCESS : ::GetLastError();
            if (code == ERROR_IO_INCOMPLETE) break;
            pending_ = false;
            if (!connected_) {
                if (ok || code == ERROR_PIPE_CONNECTED) accept();
                continue;
            }
            if (!ok) break;
            bytes_.append(buffer_, transferred);
            read();
        }
        return connected_ ? bytes_ : std::string();
    }

private:
    void listen() {
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_.get();
        ::ResetEvent(event_.get());
        if (::ConnectNamedPipe(pipe_, &overlapped_)) {
            accept();
            return;
        }
        const DWORD code = ::GetLastError();
        if (code == ERROR_PIPE_CONNECTED) {
            accept();
        } else if (code == ERROR_IO_PENDING) {
            pending_ = true;
        }
    }

    void accept() {
        ULONG clientId = 0;
        if (!::GetNamedPipeClientProcessId(pipe_, &clientId) || clientId != childId_) {
            // Not the elevated child: what it says is not listened to.
            ::DisconnectNamedPipe(pipe_);
            listen();
            return;
        }
        connected_ = true;
        read();
    }

    void read() {
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_.get();
        ::ResetEvent(event_.get());
        constexpr std::size_t kMostAResultHolds = 1 << 20;
        if (bytes_.size() > kMostAResultHolds) return;
        DWORD transferred = 0;
        if (::ReadFile(pipe_, buffer_, sizeof buffer_, &transferred, &overlapped_)) {
            // Done at once; the event is set too, and step() takes it.
            pending_ = true;
            return;
        }
        if (::GetLastError() == ERROR_IO_PENDING) pending_ = true;
    }

    HANDLE pipe_;
    DWORD childId_;
    KernelHandle event_;
    OVERLAPPED overlapped_{};
    bool pending_ = false;
    bool connected_ = false;
    char buffer_[4096];
    std::string bytes_;
};

// Waits for the process while dispatching the thread's messages and taking
// in the result pipe; returns what the child wrote there.
std::string waitDispatching(HANDLE process, HANDLE pipe) {
    bool quit = false;
    int quitCode = 0;
    PipeReader reader(pipe, ::GetProcessId(process));
    for (;;) {
        HANDLE handles[2] = {process, reader.event()};
        const DWORD count = handles[1] ? 2 : 1;
        const DWORD woken =
            ::MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0 + 1 && count == 2) {
            reader.step();
        } else if (woken == WAIT_OBJECT_0 + count) {
            dispatchMessages(quit, quitCode);
        } else {
            break;  // ended, or the wait failed
        }
    }
    if (quit) ::PostQuitMessage(quitCode);
    return reader.finish();
}

std::wstring hexOf(const unsigned char* bytes, std::size_t size) {
    constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

// The current user's SID as text ("S-1-5-21-…"), or empty.
std::wstring currentUserSid() {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
    const KernelHandle token(rawToken);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    ::LocalFree(text);
    return sid;
}

}  // namespace

ElevatedRun Win32Elevation::runSelfElevated(const std::wstring& parameters) {
    // Started from a mapped drive, the program is named by its network path too.
    const std::wstring own = ownProgramPath();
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
    std::string result = waitDispatching(process.get(), pipe_.get());
    pipe_.reset();
    if (disabled) ::EnableWindow(owner, TRUE);

    // It ran either way; without its exit code, its result file tells what it did.
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(process.get(), &exitCode))
        return ElevatedRun{ElevatedRunStatus::Finished, lastError(), 0xFFFFFFFF, std::move(result)};
    return ElevatedRun{ElevatedRunStatus::Finished, error::kSuccess, exitCode, std::move(result)};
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

Result<std::wstring> Win32Elevation::openResultChannel() {
    using R = Result<std::wstring>;
    unsigned char random[16];
    using GenRandom = BOOLEAN WINAPI(PVOID, ULONG);
    auto* generate = reinterpret_cast<GenRandom*>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"advapi32.dll"), "SystemFunction036")));
    if (!generate || !generate(random, sizeof random)) return R::failure(ERROR_GEN_FAILURE);
    const std::wstring name = L"\\\\.\\pipe\\korvelle-" + hexOf(random, sizeof random);

    // This user and administrators; nobody else may open it.
    const std::wstring sid = currentUserSid();
    if (sid.empty()) return R::failure(lastError());
    const std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")(A;;GA;;;BA)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                &descriptor, nullptr)) {
        return R::failure(lastError());
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // The first instance of its name: one made beforehand by anyone else makes this fail.
    KernelHandle pipe(::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 1 << 16,
        0, &attributes));
    const ErrorCode code = pipe ? error::kSuccess : lastError();
    ::LocalFree(descriptor);
    if (!pipe) return R::failure(code);
    pipe_ = std::move(pipe);
    return name;
}

std::wstring Win32Elevation::folderIdentity(const std::wstring& folder) {
    // The identity the file system compares paths by, in the child's spelling.
    const Result<FileIdentity> identity = identityOfPath(folder);
    if (!identity) return {};
    return std::to_wstring(identity->volumeSerial) + L":" + std::to_wstring(identity->fileIndex);
}

}  // namespace korvelle::platform::win32

#include "platform/win32/win32_desktop.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win32/guarded_names.h"
#include "platform/win32/handles.h"
#include "platform/win32/shortcut_file.h"
#include "platform/win32/system_library.h"

namespace korvelle::platform::win32 {
namespace {

// ShellExecuteW reports failure as a small number of its own; turn it into
// the system error code with the same meaning.
ErrorCode shellExecuteError(HINSTANCE result) {
    const auto value = reinterpret_cast<INT_PTR>(result);
    switch (value) {
        case 0:
        case SE_ERR_OOM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case SE_ERR_FNF:
            return ERROR_FILE_NOT_FOUND;
        case SE_ERR_PNF:
            return ERROR_PATH_NOT_FOUND;
        case SE_ERR_ACCESSDENIED:
            return ERROR_ACCESS_DENIED;
        case ERROR_BAD_FORMAT:
            return ERROR_BAD_FORMAT;
        case SE_ERR_SHARE:
            return ERROR_SHARING_VIOLATION;
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC:
            return ERROR_NO_ASSOCIATION;
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY:
            return ERROR_DDE_FAIL;
        case SE_ERR_DLLNOTFOUND:
            return ERROR_DLL_NOT_FOUND;
        default:
            return ERROR_GEN_FAILURE;
    }
}

ErrorCode shellExecute(const std::wstring& verb, const std::wstring& target, int show) {
    auto* execute = shell32().find<decltype(::ShellExecuteW)>("ShellExecuteW");
    if (!execute) return shell32().error();
    const HINSTANCE result = execute(nullptr, verb.c_str(), target.c_str(), nullptr, nullptr, show);
    if (reinterpret_cast<INT_PTR>(result) > 32) return error::kSuccess;
    return shellExecuteError(result);
}

// The link object's file as IPersistFile::Save would write it.
std::optional<std::vector<std::uint8_t>> savedBytes(IPersistStream* persist) {
    auto* createStream = ole32().find<decltype(::CreateStreamOnHGlobal)>("CreateStreamOnHGlobal");
    auto* globalOf = ole32().find<decltype(::GetHGlobalFromStream)>("GetHGlobalFromStream");
    if (!createStream || !globalOf) return std::nullopt;
    ComPtr<IStream> stream;
    if (FAILED(createStream(nullptr, TRUE, reinterpret_cast<IStream**>(stream.receive()))))
        return std::nullopt;
    if (FAILED(persist->Save(stream.get(), TRUE))) return std::nullopt;
    ULARGE_INTEGER end{};
    if (FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &end))) return std::nullopt;
    HGLOBAL memory = nullptr;
    if (FAILED(globalOf(stream.get(), &memory)) || memory == nullptr) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(::GlobalLock(memory));
    if (data == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes(data, data + end.QuadPart);
    ::GlobalUnlock(memory);
    return bytes;
}

// CreateProcessW takes a program's path and its working folder only up to
// MAX_PATH (this program does not declare itself long-path aware), and is
// never handed longer ones: Wine's CreateProcessW damages the caller's heap
// and stack with them. A program that is there but lies deeper is refused as
// too long; one that is not there, as the lookup says.
std::optional<ErrorCode> tooLongToStart(const std::wstring& exePath,
                                        const std::wstring& workingDir) {
    if (exePath.size() < MAX_PATH && workingDir.size() < MAX_PATH - 1) return std::nullopt;
    const DWORD attrs = ::GetFileAttributesW(extendedPath(exePath).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        return code == ERROR_SUCCESS ? error::kFileNotFound : code;
    }
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) return error::kFileNotFound;
    return error::kPathTooLong;
}

}  // namespace

ErrorCode Win32Desktop::exploreFolder(const std::wstring& folder) {
    return shellExecute(L"explore", folder, SW_SHOW);
}

ErrorCode Win32Desktop::openDocument(const std::wstring& verb, const std::wstring& target) {
    return shellExecute(verb, target, verb == L"Open" ? SW_SHOWNORMAL : SW_SHOW);
}

ErrorCode Win32Desktop::startProgram(const std::wstring& exePath, const std::wstring& workingDir) {
    if (const auto refused = tooLongToStart(exePath, workingDir)) return *refused;
    // The program is named by lpApplicationName, so a path with spaces can never
    // be read as a shorter program ("C:\Program.exe"); the command line carries
    // the same path quoted, as the program's own argv[0].
    std::wstring commandLine = L"\"" + exePath + L"\"";
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exePath.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          workingDir.empty() ? nullptr : workingDir.c_str(), &startup, &process)) {
        const DWORD code = ::GetLastError();
        return code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code;
    }
    // Not waited for: both handles are closed at once.
    KernelHandle processHandle(process.hProcess);
    KernelHandle threadHandle(process.hThread);
    return error::kSuccess;
}

std::optional<std::wstring> Win32Desktop::specialFolderPath(int csidl) {
    auto* location =
        shell32().find<decltype(::SHGetSpecialFolderLocation)>("SHGetSpecialFolderLocation");
    auto* pathFromList = shell32().find<decltype(::SHGetPathFromIDListW)>("SHGetPathFromIDListW");
    if (!location || !pathFromList) return std::nullopt;
    ItemIdList list;
    if (FAILED(location(nullptr, csidl, list.receive())) || !list) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    if (!pathFromList(list.get(), path)) return std::nullopt;
    return std::wstring(path);
}

ErrorCode Win32Desktop::createShortcut(const std::wstring& target, const std::wstring& arguments,
                                       const std::wstring& shortcutFile,
                                       const std::wstring& description,
                                       const std::wstring& workingDir) {
    // Declared first so it is undone last, after every interface is released.
    OleScope ole;
    auto* createInstance = ole32().find<decltype(::CoCreateInstance)>("CoCreateInstance");
    if (!createInstance) return static_cast<ErrorCode>(HRESULT_FROM_WIN32(ole32().error()));

    ComPtr<IShellLinkW> link;
    HRESULT hr = createInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.receive());
    if (FAILED(hr)) return static_cast<ErrorCode>(hr);

    ComPtr<IPersistStream> persist;
    hr = link->QueryInterface(IID_IPersistStream, persist.receive());
    if (FAILED(hr)) return static_cast<ErrorCode>(hr);

    link->SetPath(target.c_str());
    link->SetArguments(arguments.c_str());
    link->SetWorkingDirectory(workingDir.c_str());
    link->SetDescription(description.c_str());

    // Saved into memory and written by this program: IPersistFile::Save would
    // follow a link at the shortcut's name and write wherever it leads.
    // Callers treat a file that could not be written differently from a
    // missing link object, so the stream's own codes are not passed on.
    const auto bytes = savedBytes(persist.get());
    if (!bytes) return error::kShortcutNotSaved;
    const ErrorCode code = writeShortcutFile(shortcutFile, *bytes);
    if (code == error::kLinkRefused) return code;
    return code == error::kSuccess ? error::kSuccess : error::kShortcutNotSaved;
}

bool Win32Desktop::shortcutNameTaken(const std::wstring& shortcutFile) {
    return win32::shortcutNameTaken(shortcutFile);
}

}  // namespace korvelle::platform::win32

#include "platform/win32/guarded_names.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korvelle::platform::win32 {
namespace {

ErrorCode lastError() {
    const DWORD code = ::GetLastError();
    return code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// True when path is folder itself or lies below it, by spelling.
bool startsWithFolder(const std::wstring& path, const std::wstring& folder) {
    if (path.size() < folder.size()) return false;
    if (!sameName(path.substr(0, folder.size()), folder)) return false;
    return path.size() == folder.size() || isSeparator(path[folder.size()]);
}

// The final path the name must have: the root's, followed by the same rest.
std::optional<std::wstring> expectedFinalPath(const GuardedRoots& roots,
                                              const std::wstring& fullPath) {
    const auto root = roots.rootOf(fullPath);
    if (!root) return std::nullopt;
    return root->finalPath + fullPath.substr(root->folder.size());
}

ErrorCode checkHandle(HANDLE handle, const std::wstring& expected) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
        return lastError();
    // Windows shows a junction or symlink here; Wine does not, but its final
    // path below is the link's target. A mounted volume (a mount point, which
    // Wine also shows for a Unix mount) passes when its final path is the name itself.
    const bool reparse = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (reparse && tag.ReparseTag != 0 && tag.ReparseTag != IO_REPARSE_TAG_MOUNT_POINT)
        return error::kLinkRefused;
    const auto finalPath = finalPathOf(handle);
    if (!finalPath) return lastError();
    return sameName(*finalPath, expected) ? error::kSuccess : error::kLinkRefused;
}

}  // namespace

std::wstring withoutTrailingSeparators(std::wstring path) {
    while (!path.empty() && isSeparator(path.back())) path.pop_back();
    return path;
}

void GuardedRoots::add(Root root) {
    std::lock_guard<std::mutex> guard(mutex_);
    roots_.push_back(std::move(root));
}

void GuardedRoots::remove(const std::wstring& folder) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = std::find_if(roots_.begin(), roots_.end(),
                              [&](const Root& r) { return sameName(r.folder, folder); });
    if (found != roots_.end()) roots_.erase(found);
}

std::optional<GuardedRoots::Root> GuardedRoots::rootOf(const std::wstring& path) const {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const Root& root : roots_) {
        if (startsWithFolder(path, root.folder)) return root;
    }
    return std::nullopt;
}

std::wstring fullPathOf(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

std::wstring extendedPath(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) return path;
    const std::wstring full = fullPathOf(path);
    // A device name ("nul") comes back as "\\.\nul"; a relative path that
    // could not be made full is left for the call to refuse.
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() < 3 || full[1] != L':' || !isSeparator(full[2])) return full;
    return L"\\\\?\\" + full;
}

namespace {

// The DOS form of a final path, without the "\\?\" prefix.
std::wstring withoutExtendedPrefix(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return withoutTrailingSeparators(path.substr(4));
    return withoutTrailingSeparators(path);
}

// Wine's GetFinalPathNameByHandleW reads the name into a buffer of MAX_PATH
// characters and fails past it (ERROR_MORE_DATA); its kernel's name of the
// handle is the same path as "\??\C:\..." and has no such limit.
std::optional<std::wstring> kernelNameOf(HANDLE handle) {
    struct Name {
        USHORT length;
        USHORT maximumLength;
        PWSTR buffer;
    };
    using QueryObject = LONG NTAPI(HANDLE, int, void*, ULONG, ULONG*);
    constexpr int kObjectNameInformation = 1;
    auto* query = reinterpret_cast<QueryObject*>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    if (!query) return std::nullopt;
    std::vector<std::uint8_t> buffer(sizeof(Name) + 65536);
    ULONG needed = 0;
    if (query(handle, kObjectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
              &needed) < 0) {
        return std::nullopt;
    }
    const auto* name = reinterpret_cast<const Name*>(buffer.data());
    if (name->buffer == nullptr) return std::nullopt;
    const std::wstring text(name->buffer, name->length / sizeof(wchar_t));
    // Only the DOS device form can be read without the system's help.
    if (text.rfind(L"\\??\\UNC\\", 0) == 0) return L"\\\\" + text.substr(8);
    if (text.rfind(L"\\??\\", 0) == 0 && text.size() >= 6 && text[5] == L':')
        return withoutTrailingSeparators(text.substr(4));
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring> finalPathOf(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            const DWORD code = ::GetLastError();
            auto name = kernelNameOf(handle);
            if (!name) ::SetLastError(code);
            return name;
        }
        if (length < buffer.size())
            return withoutExtendedPrefix(std::wstring(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

GuardedOpen openGuarded(const GuardedRoots& roots, const std::wstring& path, DWORD access,
                        DWORD share, DWORD disposition, DWORD flags) {
    GuardedOpen opened;
    const std::wstring full = withoutTrailingSeparators(fullPathOf(path));
    const auto expected = expectedFinalPath(roots, full);
    if (!expected) {
        opened.code = error::kOutsideFolder;
        return opened;
    }
    if (disposition == CREATE_NEW) access |= DELETE;
    opened.handle = KernelHandle(::CreateFileW(
        extendedPath(full).c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr, disposition,
        flags | FILE_FLAG_OPEN_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened.handle) {
        opened.code = lastError();
        return opened;
    }
    opened.code = checkHandle(opened.handle.get(), *expected);
    if (!opened.ok()) {
        // What CREATE_NEW made through a link is removed at once; the handle
        // was opened with DELETE for that.
        if (disposition == CREATE_NEW) deleteByHandle(opened.handle.get());
        opened.handle.reset();
    }
    return opened;
}

ErrorCode checkGuardedHandle(const GuardedRoots& roots, HANDLE handle, const std::wstring& path) {
    const auto expected = expectedFinalPath(roots, withoutTrailingSeparators(fullPathOf(path)));
    if (!expected) return error::kOutsideFolder;
    return checkHandle(handle, *expected);
}

GuardedOpen openGuardedParent(const GuardedRoots& roots, const std::wstring& path) {
    const std::wstring full = withoutTrailingSeparators(fullPathOf(path));
    const auto cut = full.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return GuardedOpen{{}, error::kPathNotFound};
    return openGuarded(roots, full.substr(0, cut), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS);
}

ErrorCode checkSingleLink(HANDLE handle) {
    // The standard information holds the count without the volume's serial,
    // which Wine asks its mount manager for on every GetFileInformationByHandle.
    FILE_STANDARD_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info))
        return lastError();
    return info.NumberOfLinks == 1 ? error::kSuccess : error::kLinkRefused;
}

ErrorCode deleteByHandle(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition)
               ? error::kSuccess
               : lastError();
}

ErrorCode setAttributesByHandle(HANDLE handle, DWORD attrs) {
    FILE_BASIC_INFO basic{};  // zero times: left as they are
    basic.FileAttributes = attrs == 0 ? FILE_ATTRIBUTE_NORMAL : attrs;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)
               ? error::kSuccess
               : lastError();
}

namespace {

// A new name for the handle's file (a rename or a hard link): NtSetInformationFile
// itself, with the target's NT path: the kernel32 form reads the name
// differently on Windows 7 and under Wine. The two classes share one layout.
ErrorCode nameByHandle(HANDLE handle, const std::wstring& fullTarget, bool replaceExisting,
                       int informationClass) {
    struct IoStatus {
        LONG status;
        ULONG_PTR information;
    };
    struct NameInformation {
        BOOLEAN replaceIfExists;
        HANDLE rootDirectory;
        ULONG fileNameLength;
        WCHAR fileName[1];
    };
    using SetInformation = LONG NTAPI(HANDLE, IoStatus*, void*, ULONG, int);
    using StatusToError = ULONG NTAPI(LONG);
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    auto* setInformation = reinterpret_cast<SetInformation*>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtSetInformationFile")));
    auto* statusToError = reinterpret_cast<StatusToError*>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlNtStatusToDosError")));
    if (!setInformation || !statusToError) return error::kInvalidParameter;

    const std::wstring ntPath = fullTarget.rfind(L"\\\\", 0) == 0
                                    ? L"\\??\\UNC\\" + fullTarget.substr(2)
                                    : L"\\??\\" + fullTarget;
    const std::size_t nameBytes = ntPath.size() * sizeof(wchar_t);
    std::vector<std::uint8_t> buffer(sizeof(NameInformation) + nameBytes);
    auto* info = reinterpret_cast<NameInformation*>(buffer.data());
    info->replaceIfExists = replaceExisting ? TRUE : FALSE;
    info->rootDirectory = nullptr;
    info->fileNameLength = static_cast<ULONG>(nameBytes);
    std::copy(ntPath.begin(), ntPath.end(), info->fileName);
    IoStatus io{};
    const LONG status =
        setInformation(handle, &io, info, static_cast<ULONG>(buffer.size()), informationClass);
    return status >= 0 ? error::kSuccess : statusToError(status);
}

}  // namespace

ErrorCode renameByHandle(HANDLE handle, const std::wstring& fullTarget, bool replaceExisting) {
    constexpr int kFileRenameInformation = 10;
    return nameByHandle(handle, fullTarget, replaceExisting, kFileRenameInformation);
}

ErrorCode linkByHandle(HANDLE handle, const std::wstring& fullTarget) {
    constexpr int kFileLinkInformation = 11;
    return nameByHandle(handle, fullTarget, false, kFileLinkInformation);
}

}  // namespace korvelle::platform::win32

#include "platform/win32/win32_file_system.h"

#include <algorithm>
#include <vector>

#include "platform/win32/handles.h"

namespace korvelle::platform::win32 {
namespace {

constexpr DWORD kInvalidAttributes = INVALID_FILE_ATTRIBUTES;

ErrorCode lastError() {
    const DWORD code = ::GetLastError();
    // A failing call that left no code behind must still read as a failure.
    return code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code;
}

// The attributes without read-only. Zero would mean "leave unchanged" to the
// file system, so a file with nothing else left is set to normal.
DWORD withoutReadOnly(DWORD attrs) {
    const DWORD rest = attrs & ~DWORD{FILE_ATTRIBUTE_READONLY};
    return rest == 0 ? FILE_ATTRIBUTE_NORMAL : rest;
}

bool isNotFound(ErrorCode code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring withoutTrailingSeparators(std::wstring path) {
    while (!path.empty() && isSeparator(path.back())) path.pop_back();
    return path;
}

class Win32MappedFile final : public MappedFile {
public:
    Win32MappedFile(KernelHandle file, KernelHandle mapping, MappedView view, std::size_t size)
        : file_(std::move(file)),
          mapping_(std::move(mapping)),
          view_(std::move(view)),
          size_(size) {}

    std::span<const std::uint8_t> bytes() const override {
        return {static_cast<const std::uint8_t*>(view_.get()), size_};
    }

private:
    // Declared in acquisition order so they are released in reverse:
    // the view first, then the mapping, then the file.
    KernelHandle file_;
    KernelHandle mapping_;
    MappedView view_;
    std::size_t size_;
};

class Win32FolderLock final : public FolderLock {
public:
    explicit Win32FolderLock(KernelHandle file) : file_(std::move(file)) {}

private:
    KernelHandle file_;
};

// Makes an existing file's data reach the disk. FlushFileBuffers needs write
// access, which a read-only file refuses; its attribute is lifted for the open
// and put back afterwards.
ErrorCode flushExistingFile(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    if (attrs == kInvalidAttributes) return lastError();
    const bool readOnly = (attrs & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !::SetFileAttributesW(path.c_str(), withoutReadOnly(attrs))) {
        return lastError();
    }
    ErrorCode result = error::kSuccess;
    {
        KernelHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            result = lastError();
        } else if (!::FlushFileBuffers(file.get())) {
            result = lastError();
        } else if (!file.close()) {
            result = lastError();
        }
    }
    if (readOnly && !::SetFileAttributesW(path.c_str(), attrs) && result == error::kSuccess) {
        result = lastError();
    }
    return result;
}

// An exclusive open for read and write fails with a sharing violation when
// any other handle is open on the file, and when it is a running program's
// image or a module loaded somewhere.
ErrorCode openExclusively(const std::wstring& path) {
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file ? error::kSuccess : lastError();
}

// The name as the system resolves it, following every link on the way; empty
// when it cannot be opened.
std::wstring finalPathOf(const std::wstring& path) {
    KernelHandle file(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!file) return {};
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length + 1);
    }
    return {};
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

std::wstring Win32FileSystem::ownExeDirectory() {
    // GetModuleFileNameW truncates silently on older systems: grow until the
    // name fits with room to spare.
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = 0;
    for (;;) {
        length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size() - 1) break;
        if (buffer.size() >= 32768 * 2) break;
        buffer.resize(buffer.size() * 2);
    }
    std::wstring path(buffer.data(), length);
    const auto slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return {};
    path.resize(slash + 1);
    return path;
}

std::wstring Win32FileSystem::currentDirectory() {
    // The directory can change between the size query and the read; retry.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
        if (needed == 0) return {};
        std::vector<wchar_t> buffer(needed);
        const DWORD length = ::GetCurrentDirectoryW(needed, buffer.data());
        if (length == 0) return {};
        if (length < needed) return std::wstring(buffer.data(), length);
    }
    return {};
}

bool Win32FileSystem::fileExists(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    return attrs != kInvalidAttributes && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::directoryExists(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    return attrs != kInvalidAttributes && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

ErrorCode Win32FileSystem::createDirectoryPath(const std::wstring& path) {
    const std::wstring target = withoutTrailingSeparators(path);
    if (target.empty()) return error::kPathNotFound;
    if (directoryExists(target)) return error::kSuccess;

    // Parents first; the walk ends at a level that exists (a drive or share
    // root always does) or at one that cannot be created.
    const auto cut = target.find_last_of(L"\\/");
    if (cut != std::wstring::npos) {
        const std::wstring parent = withoutTrailingSeparators(target.substr(0, cut));
        if (!parent.empty() && !directoryExists(parent)) {
            const ErrorCode parentResult = createDirectoryPath(parent);
            if (parentResult != error::kSuccess) return parentResult;
        }
    }
    if (::CreateDirectoryW(target.c_str(), nullptr)) return error::kSuccess;
    const ErrorCode code = lastError();
    // Someone else made it meanwhile: fine. A file of that name is not.
    if (code == ERROR_ALREADY_EXISTS && directoryExists(target)) return error::kSuccess;
    return code;
}

Result<std::unique_ptr<MappedFile>> Win32FileSystem::mapReadOnly(const std::wstring& path) {
    using R = Result<std::unique_ptr<MappedFile>>;
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return R::failure(lastError());

    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return R::failure(lastError());
    // Only whole files are hashed; a size that does not fit 32 bits would be
    // cut short, so such a file is refused instead.
    if (size.QuadPart < 0 || static_cast<ULONGLONG>(size.QuadPart) > 0xFFFFFFFFull) {
        return R::failure(error::kFileTooLarge);
    }

    // An empty file cannot be mapped; its CreateFileMappingW error is the result.
    KernelHandle mapping(::CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return R::failure(lastError());

    MappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) return R::failure(lastError());

    return R(std::make_unique<Win32MappedFile>(std::move(file), std::move(mapping), std::move(view),
                                               static_cast<std::size_t>(size.QuadPart)));
}

Result<std::uint32_t> Win32FileSystem::getAttributes(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    if (attrs == kInvalidAttributes) return Result<std::uint32_t>::failure(lastError());
    return static_cast<std::uint32_t>(attrs);
}

ErrorCode Win32FileSystem::setAttributes(const std::wstring& path, std::uint32_t attrs) {
    return ::SetFileAttributesW(path.c_str(), attrs) ? error::kSuccess : lastError();
}

ErrorCode Win32FileSystem::deleteFile(const std::wstring& path) {
    return ::DeleteFileW(path.c_str()) ? error::kSuccess : lastError();
}

ErrorCode Win32FileSystem::writeNewFile(const std::wstring& path,
                                        std::span<const std::uint8_t> bytes) {
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return lastError();

    constexpr std::size_t kChunk = 1u << 20;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min(kChunk, bytes.size() - done));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data() + done, want, &written, nullptr)) {
            return lastError();
        }
        // A synchronous write that moves nothing would loop forever.
        if (written == 0) return error::kWriteFault;
        done += written;
    }
    if (!::FlushFileBuffers(file.get())) return lastError();
    if (!file.close()) return lastError();
    return error::kSuccess;
}

ErrorCode Win32FileSystem::copyFile(const std::wstring& from, const std::wstring& to,
                                    bool overwrite, bool flush) {
    if (!::CopyFileW(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE)) return lastError();
    return flush ? flushExistingFile(to) : error::kSuccess;
}

ErrorCode Win32FileSystem::moveFile(const std::wstring& from, const std::wstring& to) {
    // No MOVEFILE_REPLACE_EXISTING: an existing target is an error, never lost.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? error::kSuccess
                                                                           : lastError();
}

ErrorCode Win32FileSystem::checkNotInUse(const std::wstring& path) {
    const ErrorCode code = openExclusively(path);
    if (isNotFound(code)) return error::kSuccess;
    if (code != ERROR_ACCESS_DENIED) return code;

    // A read-only file refuses write access whoever holds it. Opening it for
    // reading alone would not do: a running program's image or a loaded module
    // can be opened that way, so a running game would pass. The attribute is
    // lifted for the exclusive open and put back at once.
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    if (attrs == kInvalidAttributes) {
        const ErrorCode attrsCode = lastError();
        return isNotFound(attrsCode) ? error::kSuccess : attrsCode;
    }
    if ((attrs & FILE_ATTRIBUTE_READONLY) == 0) return code;
    if (!::SetFileAttributesW(path.c_str(), withoutReadOnly(attrs))) return lastError();
    const ErrorCode writableCode = openExclusively(path);
    if (!::SetFileAttributesW(path.c_str(), attrs)) {
        const ErrorCode restoreCode = lastError();
        if (writableCode == error::kSuccess) return restoreCode;
    }
    return isNotFound(writableCode) ? error::kSuccess : writableCode;
}

Result<std::unique_ptr<FolderLock>> Win32FileSystem::lockFolder(const std::wstring& folder) {
    return lockFolderWaiting(folder, 4000);
}

Result<std::unique_ptr<FolderLock>> Win32FileSystem::tryLockFolder(const std::wstring& folder) {
    return lockFolderWaiting(folder, 0);
}

Result<std::unique_ptr<FolderLock>> Win32FileSystem::lockFolderWaiting(const std::wstring& folder,
                                                                       unsigned long waitMs) {
    using R = Result<std::unique_ptr<FolderLock>>;
    // A file rather than a named object: every path to the folder meets it.
    const std::wstring path = withoutTrailingSeparators(folder) + L"\\" + kFolderLockFileName;
    // Just after its holder closes it the file may still be pending deletion,
    // which reads as access denied for a moment.
    constexpr DWORD kDeletePendingMs = 300;
    constexpr DWORD kRetryMs = 50;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        KernelHandle file(
            ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file) return R(std::make_unique<Win32FolderLock>(std::move(file)));
        const ErrorCode code = lastError();
        const ULONGLONG waited = ::GetTickCount64() - start;
        const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        const bool pending = code == ERROR_ACCESS_DENIED && waited < kDeletePendingMs;
        if (!(held || pending)) return R::failure(code);
        if (held && waited >= waitMs) return R::failure(error::kSharingViolation);
        if (whileWaiting_) whileWaiting_();
        ::Sleep(kRetryMs);
    }
}

ErrorCode Win32FileSystem::removeDirectory(const std::wstring& path) {
    return ::RemoveDirectoryW(path.c_str()) ? error::kSuccess : lastError();
}

Result<std::vector<DirectoryEntry>> Win32FileSystem::listDirectory(const std::wstring& folder) {
    using R = Result<std::vector<DirectoryEntry>>;
    const std::wstring base = withoutTrailingSeparators(folder) + L"\\";
    WIN32_FIND_DATAW found{};
    FindHandle search(::FindFirstFileExW((base + L"*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH));
    if (!search) return R::failure(lastError());
    // Wine shows a link to a file as a plain file: what the name resolves to
    // tells. Windows flags every junction and symbolic link itself.
    const std::wstring folderFinal = finalPathOf(base);
    std::vector<DirectoryEntry> entries;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        DirectoryEntry entry{name, found.dwFileAttributes,
                             (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow};
        if (!entry.isReparsePoint() && !folderFinal.empty()) {
            const std::wstring final = finalPathOf(base + name);
            if (!final.empty() && !sameName(final, folderFinal + L"\\" + name) &&
                !sameName(final, folderFinal + name)) {
                entry.attrs |= FILE_ATTRIBUTE_REPARSE_POINT;
            }
        }
        if (entry.isDirectory()) entry.size = 0;
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(search.get(), &found));
    const ErrorCode code = ::GetLastError();
    if (code != ERROR_NO_MORE_FILES)
        return R::failure(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code);
    return entries;
}

ErrorCode Win32FileSystem::createHardLink(const std::wstring& existing, const std::wstring& link) {
    return ::CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) ? error::kSuccess
                                                                      : lastError();
}

bool Win32FileSystem::folderLockHeld(const std::wstring& folder) {
    // Reading needs no sharing the holder refuses apart from read itself,
    // which it does refuse: a sharing violation is the lock at work.
    const std::wstring path = withoutTrailingSeparators(folder) + L"\\" + kFolderLockFileName;
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file) return false;
    return !isNotFound(lastError());
}

}  // namespace korvelle::platform::win32

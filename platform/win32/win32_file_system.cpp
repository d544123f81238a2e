#include "platform/win32/win32_file_system.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/file_identity.h"
#include "platform/win32/guarded_names.h"
#include "platform/win32/handles.h"
#include "platform/win32/own_program.h"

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

// "C:\a" for "C:\a\b" (a full path); empty without a separator.
std::wstring folderOf(const std::wstring& path) {
    const auto cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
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

class Win32HeldForReading final : public HeldForReading {
public:
    Win32HeldForReading(KernelHandle file, FileIdentity identity, std::uint64_t size)
        : file_(std::move(file)), identity_(identity), size_(size) {}

    FileIdentity identity() const override { return identity_; }
    std::uint64_t size() const override { return size_; }
    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
        if (!::ReadFile(file_.get(), into.data(), wanted, &got, nullptr))
            return Result<std::size_t>::failure(lastError());
        return Result<std::size_t>(got);
    }

private:
    KernelHandle file_;
    FileIdentity identity_;
    std::uint64_t size_;
};

// Renamed and deleted through the handle it was checked and read through.
class Win32HeldOwnFile final : public HeldOwnFile {
public:
    Win32HeldOwnFile(KernelHandle file, std::shared_ptr<GuardedRoots> roots, std::wstring path,
                     std::uint64_t size)
        : file_(std::move(file)), roots_(std::move(roots)), path_(std::move(path)), size_(size) {}

    // Asked for only when wanted: Wine's answer costs a call to its mount manager.
    FileIdentity identity() const override {
        if (!identity_) {
            BY_HANDLE_FILE_INFORMATION info{};
            // One whose identity cannot be read is the same as no other.
            identity_ =
                ::GetFileInformationByHandle(file_.get(), &info)
                    ? FileIdentity{info.dwVolumeSerialNumber,
                                   (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow}
                    : FileIdentity{
                          0, reinterpret_cast<std::uintptr_t>(this) | (std::uint64_t{1} << 63)};
        }
        return *identity_;
    }
    std::uint64_t size() const override { return size_; }
    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        if (!file_) return Result<std::size_t>::failure(error::kInvalidHandle);
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
        if (!::ReadFile(file_.get(), into.data(), wanted, &got, nullptr))
            return Result<std::size_t>::failure(lastError());
        return Result<std::size_t>(got);
    }
    ErrorCode moveTo(const std::wstring& to) override {
        if (!file_) return error::kInvalidHandle;
        const std::wstring target = withoutTrailingSeparators(fullPathOf(to));
        // The new name under the rule as moveFile's. Beside the held file, the
        // handle's own check shows the folder as itself now.
        const ErrorCode checked = sameName(folderOf(target), folderOf(path_))
                                      ? checkGuardedHandle(*roots_, file_.get(), path_)
                                      : openGuardedParent(*roots_, to).code;
        if (checked != error::kSuccess)
            return checked == error::kFileNotFound ? error::kPathNotFound : checked;
        if (ErrorCode code = renameByHandle(file_.get(), target); code != error::kSuccess)
            return code;
        path_ = target;
        return error::kSuccess;
    }
    ErrorCode remove() override {
        if (!file_) return error::kInvalidHandle;
        // Whoever shares deleting may have moved it: only the name it was left
        // at, inside the folder, is deleted.
        if (ErrorCode code = checkGuardedHandle(*roots_, file_.get(), path_);
            code != error::kSuccess)
            return code;
        const ErrorCode code = deleteByHandle(file_.get());
        // The name goes when the handle closes.
        if (!file_.close() && code == error::kSuccess) return lastError();
        return code;
    }

private:
    KernelHandle file_;
    std::shared_ptr<GuardedRoots> roots_;
    std::wstring path_;
    std::uint64_t size_;
    mutable std::optional<FileIdentity> identity_;
};

// The lock's file stays while it is held and is marked for deletion only at
// release, just before it is closed: a file marked earlier is delete-pending
// on Windows, and another copy's open would then fail with access denied,
// which reads as missing rights, instead of a sharing violation. A kill leaves
// it behind as a plain file nobody holds, which the next lock takes over.
class Win32FolderLock final : public FolderLock {
public:
    Win32FolderLock(KernelHandle file, std::shared_ptr<GuardedRoots> roots, std::wstring folder)
        : file_(std::move(file)), roots_(std::move(roots)), folder_(std::move(folder)) {}
    ~Win32FolderLock() override {
        roots_->remove(folder_);
        deleteByHandle(file_.get());
    }

private:
    KernelHandle file_;
    std::shared_ptr<GuardedRoots> roots_;
    std::wstring folder_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An exclusive open for read and write fails with a sharing violation when
// any other handle is open on the file, and when it is a running program's
// image or a module loaded somewhere.
ErrorCode openExclusively(const std::wstring& path) {
    KernelHandle file(::CreateFileW(extendedPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file ? error::kSuccess : lastError();
}

// The name as the system resolves it, following every link on the way; empty
// when it cannot be opened.
std::wstring finalPathOf(const std::wstring& path) {
    KernelHandle file(::CreateFileW(
        extendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return {};
    return win32::finalPathOf(file.get()).value_or(std::wstring());
}

ErrorCode writeAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kChunk = 1u << 20;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min(kChunk, bytes.size() - done));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, want, &written, nullptr)) return lastError();
        // A synchronous write that moves nothing would loop forever.
        if (written == 0) return error::kWriteFault;
        done += written;
    }
    return error::kSuccess;
}

// sizeHint: the source's size, so that a small file costs a small buffer
// (a large one is fresh pages from the system each time).
ErrorCode copyContent(HANDLE from, HANDLE to, std::uint64_t sizeHint = std::uint64_t{1} << 20) {
    const std::size_t size = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(sizeHint, std::uint64_t{1} << 12, std::uint64_t{1} << 20));
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(from, buffer.get(), static_cast<DWORD>(size), &read, nullptr))
            return lastError();
        if (read == 0) return error::kSuccess;
        if (ErrorCode code = writeAll(to, std::span(buffer.get(), read)); code != error::kSuccess)
            return code;
    }
}

// A name opened as itself, the file whose final path is expected: a link (a
// reparse point on Windows; under Wine, whose open follows a Unix link, a final
// path elsewhere) or a folder is refused. attrs: the file's attributes.
CopiedName openAsItself(const std::wstring& path, const std::wstring& expected, DWORD access,
                        DWORD share, DWORD flags, KernelHandle& handle, DWORD& attrs) {
    handle =
        KernelHandle(::CreateFileW(extendedPath(path).c_str(), access, share, nullptr,
                                   OPEN_EXISTING, flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return {lastError()};
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag))
        return {lastError()};
    if (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {error::kAccessDenied};
    if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return {error::kLinkRefused, true};
    const auto finalPath = win32::finalPathOf(handle.get());
    if (!finalPath) return {lastError()};
    if (!sameName(*finalPath, expected)) return {error::kLinkRefused, true};
    attrs = tag.FileAttributes;
    return {};
}

// A folder that is not there makes the name's path not found, as CreateFileW says it.
ErrorCode parentCode(ErrorCode code) {
    return code == error::kFileNotFound ? error::kPathNotFound : code;
}

}  // namespace

std::wstring Win32FileSystem::ownExeDirectory() {
    std::wstring path = ownProgramPath();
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
    const DWORD attrs = ::GetFileAttributesW(extendedPath(path).c_str());
    return attrs != kInvalidAttributes && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::directoryExists(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(extendedPath(path).c_str());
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
    if (::CreateDirectoryW(extendedPath(target).c_str(), nullptr)) return error::kSuccess;
    const ErrorCode code = lastError();
    // Someone else made it meanwhile: fine. A file of that name is not.
    if (code == ERROR_ALREADY_EXISTS && directoryExists(target)) return error::kSuccess;
    return code;
}

Result<std::unique_ptr<MappedFile>> Win32FileSystem::mapReadOnly(const std::wstring& path) {
    using R = Result<std::unique_ptr<MappedFile>>;
    KernelHandle file(::CreateFileW(extendedPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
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

Result<std::unique_ptr<HeldForReading>> Win32FileSystem::holdForReading(const std::wstring& path) {
    using R = Result<std::unique_ptr<HeldForReading>>;
    KernelHandle file(::CreateFileW(extendedPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return R::failure(lastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) return R::failure(lastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return R::failure(error::kAccessDenied);
    const FileIdentity identity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return R(std::make_unique<Win32HeldForReading>(std::move(file), identity, size));
}

Result<std::unique_ptr<HeldOwnFile>> Win32FileSystem::holdOwnFile(const std::wstring& path) {
    using R = Result<std::unique_ptr<HeldOwnFile>>;
    GuardedOpen opened =
        openGuarded(*roots_, path, GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!opened.ok()) return R::failure(opened.code);
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandleEx(opened.handle.get(), FileStandardInfo, &standard,
                                        sizeof standard))
        return R::failure(lastError());
    if (standard.Directory) return R::failure(error::kAccessDenied);
    // Another name of the same file may lie outside the folder.
    if (standard.NumberOfLinks != 1) return R::failure(error::kLinkRefused);
    return R(std::make_unique<Win32HeldOwnFile>(
        std::move(opened.handle), roots_, withoutTrailingSeparators(fullPathOf(path)),
        static_cast<std::uint64_t>(standard.EndOfFile.QuadPart)));
}

Result<std::uint32_t> Win32FileSystem::getAttributes(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(extendedPath(path).c_str());
    if (attrs == kInvalidAttributes) return Result<std::uint32_t>::failure(lastError());
    return static_cast<std::uint32_t>(attrs);
}

Result<FileIdentity> Win32FileSystem::fileIdentity(const std::wstring& path) {
    return identityOfPath(path);
}

ErrorCode Win32FileSystem::setAttributes(const std::wstring& path, std::uint32_t attrs) {
    GuardedOpen opened = openGuarded(*roots_, path, FILE_WRITE_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS);
    if (opened.code == error::kAccessDenied) {
        // Wine, as an ordinary user, refuses even an attribute open of a
        // read-only file: the name is checked, then changed by its path.
        GuardedOpen checked =
            openGuarded(*roots_, path, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
        if (!checked.ok()) return checked.code;
        if (ErrorCode code = checkSingleLink(checked.handle.get()); code != error::kSuccess)
            return code;
        return ::SetFileAttributesW(extendedPath(path).c_str(), attrs) ? error::kSuccess
                                                                       : lastError();
    }
    if (!opened.ok()) return opened.code;
    // Another name of the same file may lie outside the folder.
    if (ErrorCode code = checkSingleLink(opened.handle.get()); code != error::kSuccess) return code;
    return setAttributesByHandle(opened.handle.get(), attrs);
}

ErrorCode Win32FileSystem::deleteFile(const std::wstring& path) {
    GuardedOpen opened = openGuarded(*roots_, path, DELETE, kShareAll, OPEN_EXISTING);
    if (!opened.ok()) return opened.code;
    return deleteByHandle(opened.handle.get());
}

ErrorCode Win32FileSystem::checkOwnName(const std::wstring& path) {
    GuardedOpen opened =
        openGuarded(*roots_, path, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!opened.ok()) return opened.code;
    // Another name of the same file may lie anywhere (a folder has one).
    return checkSingleLink(opened.handle.get());
}

std::optional<std::wstring> Win32FileSystem::resolvedPath(const std::wstring& path) {
    KernelHandle file(::CreateFileW(extendedPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return std::nullopt;
    return win32::finalPathOf(file.get());
}

bool Win32FileSystem::isLink(const std::wstring& path) {
    return openGuarded(*roots_, path, 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS)
               .code == error::kLinkRefused;
}

GuardedOpen Win32FileSystem::createGuarded(const std::wstring& path, DWORD access) {
    // The folder first, so that nothing is created through a linked one.
    if (GuardedOpen folder = openGuardedParent(*roots_, path); !folder.ok())
        return GuardedOpen{{}, parentCode(folder.code)};
    GuardedOpen created = openGuarded(*roots_, path, access, 0, CREATE_NEW);
    if (created.code == error::kFileExists && isLink(path)) created.code = error::kLinkRefused;
    return created;
}

ErrorCode Win32FileSystem::writeNewFile(const std::wstring& path,
                                        std::span<const std::uint8_t> bytes) {
    GuardedOpen file = createGuarded(path, GENERIC_WRITE);
    if (!file.ok()) return file.code;
    if (ErrorCode code = writeAll(file.handle.get(), bytes); code != error::kSuccess) return code;
    if (!::FlushFileBuffers(file.handle.get())) return lastError();
    if (!file.handle.close()) return lastError();
    return error::kSuccess;
}

ErrorCode Win32FileSystem::copyFile(const std::wstring& from, const std::wstring& to,
                                    bool overwrite, bool flush) {
    // Reading through a link is allowed; writing through one never is.
    KernelHandle source(::CreateFileW(extendedPath(from).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source) return lastError();
    BY_HANDLE_FILE_INFORMATION sourceInfo{};
    if (!::GetFileInformationByHandle(source.get(), &sourceInfo)) return lastError();

    constexpr DWORD kAccess = GENERIC_WRITE | FILE_WRITE_ATTRIBUTES;
    GuardedOpen target{{}, error::kFileNotFound};
    if (overwrite) {
        target = openGuarded(*roots_, to, kAccess, kShareAll, OPEN_EXISTING);
        if (target.ok() && checkSingleLink(target.handle.get()) != error::kSuccess) {
            // Overwritten in place only with one name: another may lie
            // outside. This name goes, and a new file takes its place.
            target.handle.reset();
            if (ErrorCode code = deleteFile(to); code != error::kSuccess) return code;
            target.code = error::kFileNotFound;
        }
        if (target.ok()) {
            if (!::SetEndOfFile(target.handle.get())) return lastError();
        } else if (target.code != error::kFileNotFound) {
            return target.code;
        }
    }
    if (!target.ok()) target = createGuarded(to, kAccess);
    if (!target.ok()) return target.code;

    if (ErrorCode code = copyContent(source.get(), target.handle.get()); code != error::kSuccess)
        return code;
    if (flush && !::FlushFileBuffers(target.handle.get())) return lastError();
    // As CopyFileW: the copy keeps its source's attributes.
    if (ErrorCode code = setAttributesByHandle(target.handle.get(), sourceInfo.dwFileAttributes);
        code != error::kSuccess) {
        return code;
    }
    return target.handle.close() ? error::kSuccess : lastError();
}

CopiedName Win32FileSystem::copyAsItself(const std::wstring& from, const std::wstring& fromFinal,
                                         const std::wstring& to) {
    KernelHandle source;
    DWORD attrs = 0;
    if (CopiedName opened =
            openAsItself(from, fromFinal, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         FILE_FLAG_SEQUENTIAL_SCAN, source, attrs);
        !opened.ok()) {
        return opened;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(source.get(), &size)) return {lastError()};
    GuardedOpen target = createGuarded(to, GENERIC_WRITE | FILE_WRITE_ATTRIBUTES);
    if (!target.ok()) return {target.code};
    if (ErrorCode code = copyContent(source.get(), target.handle.get(),
                                     static_cast<std::uint64_t>(size.QuadPart));
        code != error::kSuccess) {
        return {code};
    }
    if (ErrorCode code = setAttributesByHandle(target.handle.get(), attrs); code != error::kSuccess)
        return {code};
    return {target.handle.close() ? error::kSuccess : lastError()};
}

CopiedName Win32FileSystem::linkAsItself(const std::wstring& from, const std::wstring& fromFinal,
                                         const std::wstring& to) {
    // The access CreateHardLinkW asks for the file it links.
    KernelHandle source;
    DWORD attrs = 0;
    if (CopiedName opened = openAsItself(from, fromFinal,
                                         FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                                         kShareAll, 0, source, attrs);
        !opened.ok()) {
        return opened;
    }
    if (GuardedOpen folder = openGuardedParent(*roots_, to); !folder.ok())
        return {parentCode(folder.code)};
    if (ErrorCode code = linkByHandle(source.get(), withoutTrailingSeparators(fullPathOf(to)));
        code != error::kSuccess) {
        return {code};
    }
    return {openGuarded(*roots_, to, 0, kShareAll, OPEN_EXISTING).code};
}

ErrorCode Win32FileSystem::moveFile(const std::wstring& from, const std::wstring& to) {
    GuardedOpen source =
        openGuarded(*roots_, from, DELETE, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!source.ok()) return source.code;
    const std::wstring target = withoutTrailingSeparators(fullPathOf(to));
    // The source's check has just shown its folder as itself: a name beside it
    // needs no second look at that folder.
    if (!sameName(folderOf(target), folderOf(withoutTrailingSeparators(fullPathOf(from))))) {
        GuardedOpen folder = openGuardedParent(*roots_, to);
        if (!folder.ok()) return parentCode(folder.code);
    }
    // An existing target is an error, never lost.
    return renameByHandle(source.handle.get(), target);
}

ErrorCode Win32FileSystem::checkNotInUse(const std::wstring& path) {
    ErrorCode code = error::kSuccess;
    if (roots_->rootOf(withoutTrailingSeparators(fullPathOf(path)))) {
        // In a locked folder the exclusive open is the guarded one: a free
        // file's own name is seen with one open.
        const GuardedOpen opened =
            openGuarded(*roots_, path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
        if (opened.ok()) return error::kSuccess;
        if (opened.code == error::kLinkRefused || isLink(path)) return error::kLinkRefused;
        code = opened.code;
    } else {
        code = openExclusively(path);
    }
    if (isNotFound(code)) return error::kSuccess;
    if (code != ERROR_ACCESS_DENIED) return code;

    // A read-only file refuses write access whoever holds it. Opening it for
    // reading alone would not do: a running program's image or a loaded module
    // can be opened that way, so a running game would pass. The attribute is
    // lifted for the exclusive open and put back at once.
    const DWORD attrs = ::GetFileAttributesW(extendedPath(path).c_str());
    if (attrs == kInvalidAttributes) {
        const ErrorCode attrsCode = lastError();
        return isNotFound(attrsCode) ? error::kSuccess : attrsCode;
    }
    if ((attrs & FILE_ATTRIBUTE_READONLY) == 0) return code;
    if (ErrorCode lifted = setAttributes(path, withoutReadOnly(attrs)); lifted != error::kSuccess)
        return lifted;
    const ErrorCode writableCode = openExclusively(path);
    if (ErrorCode restored = setAttributes(path, attrs); restored != error::kSuccess) {
        if (writableCode == error::kSuccess) return restored;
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
    const std::wstring folderPath = withoutTrailingSeparators(fullPathOf(folder));
    // The folder itself may be a junction or reached through one: the names
    // inside it are checked against its own final path.
    KernelHandle folderHandle(::CreateFileW(extendedPath(folderPath).c_str(), FILE_READ_ATTRIBUTES,
                                            kShareAll, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folderHandle) return R::failure(parentCode(lastError()));
    FILE_ATTRIBUTE_TAG_INFO folderInfo{};
    if (!::GetFileInformationByHandleEx(folderHandle.get(), FileAttributeTagInfo, &folderInfo,
                                        sizeof folderInfo))
        return R::failure(lastError());
    if ((folderInfo.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return R::failure(error::kPathNotFound);
    const auto folderFinal = finalPathOf(folderHandle.get());
    if (!folderFinal) return R::failure(lastError());

    // A file rather than a named object: every path to the folder meets it.
    const std::wstring path = extendedPath(folderPath + L"\\" + kFolderLockFileName);
    const std::wstring expected = *folderFinal + L"\\" + kFolderLockFileName;
    // Just after its holder closes it the file may still be pending deletion,
    // which reads as access denied for a moment.
    constexpr DWORD kDeletePendingMs = 300;
    constexpr DWORD kRetryMs = 50;
    constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE | DELETE;
    constexpr DWORD kFlags = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT;
    const ULONGLONG start = ::GetTickCount64();
    int vanished = 0;  // a name that is neither there nor free: a dangling link
    for (;;) {
        const ULONGLONG waited = ::GetTickCount64() - start;
        const DWORD attrs = ::GetFileAttributesW(path.c_str());
        if (attrs != kInvalidAttributes) {
            // A folder or a link cannot be a lock, and no wait changes that.
            if (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                return R::failure(error::kLockBlocked);
            if (attrs & FILE_ATTRIBUTE_READONLY) {
                // A stale lock from read-only media or a power loss: checked
                // as any name, then cleared by its path.
                KernelHandle probe(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                                 nullptr, OPEN_EXISTING,
                                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
                const auto probeFinal = probe ? finalPathOf(probe.get()) : std::nullopt;
                if (!probeFinal || !sameName(*probeFinal, expected) ||
                    checkSingleLink(probe.get()) != error::kSuccess) {
                    return R::failure(error::kLockBlocked);
                }
                if (!::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN))
                    return R::failure(error::kLockBlocked);
            }
        }
        const bool existed = attrs != kInvalidAttributes;
        KernelHandle file(::CreateFileW(path.c_str(), kAccess, 0, nullptr,
                                        existed ? OPEN_EXISTING : CREATE_NEW, kFlags, nullptr));
        if (file) {
            FILE_ATTRIBUTE_TAG_INFO tag{};
            const auto finalPath = finalPathOf(file.get());
            const bool own = ::GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag,
                                                            sizeof tag) &&
                             (tag.FileAttributes &
                              (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
                             finalPath && sameName(*finalPath, expected) &&
                             checkSingleLink(file.get()) == error::kSuccess;
            if (!own) {
                // What this call made goes again, whatever the check could not
                // read; a name found there is closed as it was found.
                if (!existed) deleteByHandle(file.get());
                return R::failure(error::kLockBlocked);
            }
            roots_->add(GuardedRoots::Root{folderPath, *folderFinal});
            return R(std::make_unique<Win32FolderLock>(std::move(file), roots_, folderPath));
        }
        const ErrorCode code = lastError();
        const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        if (isNotFound(code) || code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
            // Gone or made meanwhile: look again, but not for ever.
            if (++vanished > 20) return R::failure(error::kLockBlocked);
            continue;
        }
        if (code == ERROR_ACCESS_DENIED && existed) {
            // Delete-pending for a moment after its holder let go; later, a
            // file that refuses this user cannot be taken over.
            if (waited >= kDeletePendingMs) return R::failure(error::kLockBlocked);
        } else if (!held) {
            return R::failure(code);
        } else if (waited >= waitMs) {
            return R::failure(error::kSharingViolation);
        }
        if (whileWaiting_) whileWaiting_();
        ::Sleep(kRetryMs);
    }
}

ErrorCode Win32FileSystem::removeDirectory(const std::wstring& path) {
    constexpr DWORD kFlags = FILE_FLAG_BACKUP_SEMANTICS;
    GuardedOpen folder = openGuarded(*roots_, path, DELETE, kShareAll, OPEN_EXISTING, kFlags);
    if (folder.code == error::kOutsideFolder) {
        // The new folder of a copy itself, once its lock is released: removed
        // only as itself, never a link nor what one leads to.
        const std::wstring full = withoutTrailingSeparators(fullPathOf(path));
        const auto cut = full.find_last_of(L"\\/");
        if (cut == std::wstring::npos) return error::kPathNotFound;
        KernelHandle parent(::CreateFileW(extendedPath(full.substr(0, cut)).c_str(),
                                          FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                          kFlags, nullptr));
        if (!parent) return lastError();
        folder.handle = KernelHandle(
            ::CreateFileW(extendedPath(full).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                          nullptr, OPEN_EXISTING, kFlags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!folder.handle) return lastError();
        FILE_ATTRIBUTE_TAG_INFO tag{};
        const auto parentFinal = win32::finalPathOf(parent.get());
        const auto own = win32::finalPathOf(folder.handle.get());
        if (!::GetFileInformationByHandleEx(folder.handle.get(), FileAttributeTagInfo, &tag,
                                            sizeof tag) ||
            (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !parentFinal || !own ||
            !win32::sameName(
                *own, withoutTrailingSeparators(*parentFinal) + L"\\" + full.substr(cut + 1))) {
            return error::kLinkRefused;
        }
        folder.code = error::kSuccess;
    }
    if (!folder.ok()) return folder.code;
    return deleteByHandle(folder.handle.get());
}

Result<std::vector<DirectoryEntry>> Win32FileSystem::listDirectory(const std::wstring& folder) {
    auto listed = listNames(folder);
    if (!listed) return listed;
    // Wine shows a link to a file as a plain file: what the name resolves to
    // tells. Windows flags every junction and symbolic link itself.
    const std::wstring base = withoutTrailingSeparators(folder) + L"\\";
    const std::wstring folderFinal = finalPathOf(base);
    if (folderFinal.empty()) return listed;
    for (DirectoryEntry& entry : *listed) {
        if (entry.isReparsePoint()) continue;
        const std::wstring final = finalPathOf(base + entry.name);
        if (!final.empty() && !sameName(final, folderFinal + L"\\" + entry.name) &&
            !sameName(final, folderFinal + entry.name)) {
            entry.attrs |= FILE_ATTRIBUTE_REPARSE_POINT;
        }
    }
    return listed;
}

Result<std::vector<DirectoryEntry>> Win32FileSystem::listNames(const std::wstring& folder) {
    using R = Result<std::vector<DirectoryEntry>>;
    WIN32_FIND_DATAW found{};
    FindHandle search(::FindFirstFileExW(
        (extendedPath(withoutTrailingSeparators(folder) + L"\\") + L"*").c_str(), FindExInfoBasic,
        &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search) return R::failure(lastError());
    std::vector<DirectoryEntry> entries;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        DirectoryEntry entry{name, found.dwFileAttributes,
                             (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow};
        if (entry.isDirectory()) entry.size = 0;
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(search.get(), &found));
    const ErrorCode code = ::GetLastError();
    if (code != ERROR_NO_MORE_FILES)
        return R::failure(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code);
    return entries;
}

ErrorCode Win32FileSystem::createHardLink(const std::wstring& existing, const std::wstring& link) {
    // The new name under the rule: its folder checked first, the name itself
    // once it exists.
    if (GuardedOpen folder = openGuardedParent(*roots_, link); !folder.ok())
        return parentCode(folder.code);
    if (!::CreateHardLinkW(extendedPath(link).c_str(), extendedPath(existing).c_str(), nullptr))
        return lastError();
    return openGuarded(*roots_, link, 0, kShareAll, OPEN_EXISTING).code;
}

bool Win32FileSystem::folderLockHeld(const std::wstring& folder) {
    // Reading needs no sharing the holder refuses apart from read itself,
    // which it does refuse: a sharing violation is the lock at work.
    const std::wstring path =
        extendedPath(withoutTrailingSeparators(folder) + L"\\" + kFolderLockFileName);
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file) return false;
    return !isNotFound(lastError());
}

ErrorCode Win32FileSystem::appendLocked(const std::wstring& path,
                                        std::span<const std::uint8_t> bytes) {
    // Appending only (no FILE_WRITE_DATA): every write lands at the end of the
    // file, also on a share; reading is what LockFileEx asks of the handle.
    KernelHandle file(::CreateFileW(extendedPath(path).c_str(),
                                    FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return lastError();
    if (bytes.size() > 0xFFFFFFFFu) return error::kWriteFault;

    // Far past any real end of file: the lock keeps no reader out.
    OVERLAPPED range{};
    range.Offset = 0xFFFFFFF0u;
    range.OffsetHigh = 0x7FFFFFFFu;
    constexpr ULONGLONG kWaitMs = 5000;
    constexpr DWORD kRetryMs = 10;
    const ULONGLONG start = ::GetTickCount64();
    while (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &range)) {
        const ErrorCode code = lastError();
        if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) return code;
        if (::GetTickCount64() - start >= kWaitMs) return ERROR_LOCK_VIOLATION;
        ::Sleep(kRetryMs);
    }
    DWORD written = 0;
    const BOOL wrote =
        ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    const ErrorCode writeCode = wrote ? error::kSuccess : lastError();
    ::UnlockFileEx(file.get(), 0, 1, 0, &range);
    if (writeCode != error::kSuccess) return writeCode;
    if (written != bytes.size()) return error::kWriteFault;
    return file.close() ? error::kSuccess : lastError();
}

}  // namespace korvelle::platform::win32

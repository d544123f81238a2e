// File operations on the real file system through the Win32 W functions.
#pragma once

#include <functional>
#include <memory>

#include "platform/file_system.h"
#include "platform/win32/guarded_names.h"

namespace korvelle::platform::win32 {

// The lock of a game folder: this file in it, open without sharing, deleted
// at release; one a killed process left is taken over.
inline constexpr wchar_t kFolderLockFileName[] = L"korvelle.lock";

class Win32FileSystem final : public FileSystem {
public:
    std::wstring ownExeDirectory() override;
    std::wstring currentDirectory() override;
    bool fileExists(const std::wstring& path) override;
    bool directoryExists(const std::wstring& path) override;
    ErrorCode createDirectoryPath(const std::wstring& path) override;
    Result<std::unique_ptr<MappedFile>> mapReadOnly(const std::wstring& path) override;
    Result<std::unique_ptr<HeldForReading>> holdForReading(const std::wstring& path) override;
    Result<std::unique_ptr<HeldOwnFile>> holdOwnFile(const std::wstring& path) override;
    Result<std::uint32_t> getAttributes(const std::wstring& path) override;
    Result<FileIdentity> fileIdentity(const std::wstring& path) override;
    ErrorCode setAttributes(const std::wstring& path, std::uint32_t attrs) override;
    ErrorCode deleteFile(const std::wstring& path) override;
    ErrorCode writeNewFile(const std::wstring& path, std::span<const std::uint8_t> bytes) override;
    ErrorCode copyFile(const std::wstring& from, const std::wstring& to, bool overwrite,
                       bool flush) override;
    CopiedName copyAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override;
    CopiedName linkAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override;
    ErrorCode moveFile(const std::wstring& from, const std::wstring& to) override;
    ErrorCode checkNotInUse(const std::wstring& path) override;
    ErrorCode checkOwnName(const std::wstring& path) override;
    std::optional<std::wstring> resolvedPath(const std::wstring& path) override;
    Result<std::unique_ptr<FolderLock>> lockFolder(const std::wstring& folder) override;
    ErrorCode removeDirectory(const std::wstring& path) override;
    Result<std::vector<DirectoryEntry>> listDirectory(const std::wstring& folder) override;
    Result<std::vector<DirectoryEntry>> listNames(const std::wstring& folder) override;
    ErrorCode createHardLink(const std::wstring& existing, const std::wstring& link) override;
    bool folderLockHeld(const std::wstring& folder) override;
    ErrorCode appendLocked(const std::wstring& path, std::span<const std::uint8_t> bytes) override;
    Result<std::unique_ptr<FolderLock>> tryLockFolder(const std::wstring& folder) override;
    // Called between the tries of a wait for a lock: a window keeps itself
    // painted there.
    void setWhileWaiting(std::function<void()> whileWaiting) {
        whileWaiting_ = std::move(whileWaiting);
    }

private:
    Result<std::unique_ptr<FolderLock>> lockFolderWaiting(const std::wstring& folder,
                                                          unsigned long waitMs);

    bool isLink(const std::wstring& path);
    // A new file under the rule, its folder checked first.
    GuardedOpen createGuarded(const std::wstring& path, DWORD access);

    // The folders locked through this object: the only places it changes.
    std::shared_ptr<GuardedRoots> roots_ = std::make_shared<GuardedRoots>();
    std::function<void()> whileWaiting_;
};

}  // namespace korvelle::platform::win32

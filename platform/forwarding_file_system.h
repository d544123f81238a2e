// A file system that passes every call on to another one: the base of a
// wrapper that changes a few calls (a pause, a timer) and leaves the rest.
#pragma once

#include "platform/file_system.h"

namespace korvelle::platform {

// holdOwnFile is the exception among the calls: it is built from this object's own virtual
// methods, while the others hand arguments and result through unchanged. A derived class therefore
// overrides just the calls it changes. An operation added to FileSystem needs a forward here as
// well, or a default body in the base would run instead of the inner object's.
class ForwardingFileSystem : public FileSystem {
public:
    // Keeps a reference, not a copy: the inner object has to outlive this one, and changes made
    // through either are seen by both.
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

    std::wstring ownExeDirectory() override { return inner_.ownExeDirectory(); }
    std::wstring currentDirectory() override { return inner_.currentDirectory(); }
    bool fileExists(const std::wstring& path) override { return inner_.fileExists(path); }
    bool directoryExists(const std::wstring& path) override { return inner_.directoryExists(path); }
    ErrorCode createDirectoryPath(const std::wstring& path) override {
        return inner_.createDirectoryPath(path);
    }
    ErrorCode removeDirectory(const std::wstring& path) override {
        return inner_.removeDirectory(path);
    }
    Result<std::vector<DirectoryEntry>> listDirectory(const std::wstring& folder) override {
        return inner_.listDirectory(folder);
    }
    Result<std::vector<DirectoryEntry>> listNames(const std::wstring& folder) override {
        return inner_.listNames(folder);
    }
    Result<std::unique_ptr<MappedFile>> mapReadOnly(const std::wstring& path) override {
        return inner_.mapReadOnly(path);
    }
    Result<std::unique_ptr<HeldForReading>> holdForReading(const std::wstring& path) override {
        return inner_.holdForReading(path);
    }
    // By name, so that the hold's renames and deletes pass through this
    // wrapper's own calls too.
    Result<std::unique_ptr<HeldOwnFile>> holdOwnFile(const std::wstring& path) override {
        // Forwarding to inner_.holdOwnFile() here would let the hold's work go round a derived
        // class: an override of moveFile that pauses, say, would not run for a rename made through
        // the hold.
        return holdOwnFileByName(*this, path);
    }
    Result<std::uint32_t> getAttributes(const std::wstring& path) override {
        return inner_.getAttributes(path);
    }
    Result<FileIdentity> fileIdentity(const std::wstring& path) override {
        return inner_.fileIdentity(path);
    }
    ErrorCode setAttributes(const std::wstring& path, std::uint32_t attrs) override {
        return inner_.setAttributes(path, attrs);
    }
    ErrorCode deleteFile(const std::wstring& path) override { return inner_.deleteFile(path); }
    ErrorCode writeNewFile(const std::wstring& path, std::span<const std::uint8_t> bytes) override {
        return inner_.writeNewFile(path, bytes);
    }
    ErrorCode appendLocked(const std::wstring& path, std::span<const std::uint8_t> bytes) override {
        return inner_.appendLocked(path, bytes);
    }
    ErrorCode copyFile(const std::wstring& from, const std::wstring& to, bool overwrite,
                       bool flush) override {
        // One call on this object, however the inner file system does the copy. An override of
        // writeNewFile does not see the bytes a copy writes; a wrapper interested in both has to
        // override both.
        return inner_.copyFile(from, to, overwrite, flush);
    }
    CopiedName copyAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override {
        return inner_.copyAsItself(from, fromFinal, to);
    }
    CopiedName linkAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override {
        return inner_.linkAsItself(from, fromFinal, to);
    }
    ErrorCode moveFile(const std::wstring& from, const std::wstring& to) override {
        return inner_.moveFile(from, to);
    }
    ErrorCode createHardLink(const std::wstring& existing, const std::wstring& link) override {
        return inner_.createHardLink(existing, link);
    }
    ErrorCode checkNotInUse(const std::wstring& path) override {
        return inner_.checkNotInUse(path);
    }
    ErrorCode checkOwnName(const std::wstring& path) override { return inner_.checkOwnName(path); }
    std::optional<std::wstring> resolvedPath(const std::wstring& path) override {
        return inner_.resolvedPath(path);
    }
    Result<std::unique_ptr<FolderLock>> lockFolder(const std::wstring& folder) override {
        // The lock handed out is the inner file system's own object. A wrapper sees the taking of
        // the lock here, but no call of this class marks its release.
        return inner_.lockFolder(folder);
    }
    bool folderLockHeld(const std::wstring& folder) override {
        return inner_.folderLockHeld(folder);
    }
    Result<std::unique_ptr<FolderLock>> tryLockFolder(const std::wstring& folder) override {
        return inner_.tryLockFolder(folder);
    }

protected:
    // For overrides in derived classes: they do their extra work and reach the real operation
    // through this. Calling their own method again would recurse.
    FileSystem& inner() { return inner_; }

private:
    FileSystem& inner_;
};

}  // namespace korvelle::platform

// File operations the portable logic needs. Paths are full UTF-16 paths as
// Windows understands them (backslashes, case-insensitive).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"

namespace korvelle::platform {

namespace attributes {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
// A junction, symbolic link or other name the system would follow elsewhere.
inline constexpr std::uint32_t kReparsePoint = 0x400;
}  // namespace attributes

// One name in a folder as a listing shows it: a link as itself, never what it
// points to.
struct DirectoryEntry {
    std::wstring name;
    std::uint32_t attrs = 0;
    std::uint64_t size = 0;  // files only
    bool isDirectory() const { return (attrs & attributes::kDirectory) != 0; }
    bool isReparsePoint() const { return (attrs & attributes::kReparsePoint) != 0; }
};

// What a name finally leads to: the volume's serial number and the file's
// index on it. Every spelling of one file or folder (a short name, another
// drive letter, a "\\?\" form, a link, a hard link) has the same identity.
struct FileIdentity {
    std::uint32_t volumeSerial = 0;
    std::uint64_t fileIndex = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A file open for reading that nobody else may write meanwhile (it shares
// reading and deleting only): what is read from it is what stays in it, and
// it can still be renamed. Closed when destroyed.
class HeldForReading {
public:
    virtual ~HeldForReading() = default;
    virtual FileIdentity identity() const = 0;
    virtual std::uint64_t size() const = 0;
    // Reads on from where the last read ended; 0 bytes at the end.
    virtual Result<std::size_t> read(std::span<std::uint8_t> into) = 0;
};

// A file of a locked folder held as itself (never through a link, one name
// only) for reading as HeldForReading does, and renamed and deleted through
// the hold: what is renamed and deleted is the file that was read, and no
// other open of its name is needed. Closed when destroyed.
class HeldOwnFile : public HeldForReading {
public:
    // Renames it without replacing an existing target, as moveFile does.
    virtual ErrorCode moveTo(const std::wstring& to) = 0;
    // Deletes it where it is now (where it was held, or the last moveTo's
    // target), unless it has been moved off that name since; the hold ends.
    virtual ErrorCode remove() = 0;
};

// A read-only view of a whole file; unmapped when destroyed.
class MappedFile {
public:
    virtual ~MappedFile() = default;
    virtual std::span<const std::uint8_t> bytes() const = 0;
};

// What copyAsItself or linkAsItself did with one name.
struct CopiedName {
    ErrorCode code = error::kSuccess;
    // The name read leads elsewhere (a link, or a name reached through one):
    // nothing was made (code kLinkRefused).
    bool elsewhere = false;
    bool ok() const { return code == error::kSuccess; }
};

// Held while one operation writes in a game folder; released when destroyed
// (and by the system when the process ends).
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

// Every call that writes, renames, deletes, copies onto or sets attributes
// acts only on names inside a folder whose lock (lockFolder) this object
// holds, as themselves and not through a link: a name outside fails with
// kOutsideFolder, a link or a name reached through one with kLinkRefused, and
// a file with more than one name is never changed in place. Reading through a
// link is allowed. The locked folder itself may be a link or reached through one.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Directory of the program's own executable, ending with a backslash.
    virtual std::wstring ownExeDirectory() = 0;
    virtual std::wstring currentDirectory() = 0;

    // True for an existing file; false for a directory or nothing.
    virtual bool fileExists(const std::wstring& path) = 0;
    virtual bool directoryExists(const std::wstring& path) = 0;
    // Creates every missing level of the path; a file where a level should be
    // fails with kAlreadyExists.
    virtual ErrorCode createDirectoryPath(const std::wstring& path) = 0;
    // Removes an empty folder (kDirNotEmpty otherwise).
    virtual ErrorCode removeDirectory(const std::wstring& path) = 0;
    // The names in a folder, without "." and "..". A name that leads
    // elsewhere (a reparse point, or a name whose final path lies outside the
    // folder) is listed with kReparsePoint and is never followed.
    virtual Result<std::vector<DirectoryEntry>> listDirectory(const std::wstring& folder) = 0;

    // The names in a folder as the system lists them, none of them opened: a
    // link is flagged only where the listing itself flags it (Windows flags
    // every junction and symbolic link; Wine only a link to a folder). For a
    // caller that opens each name as itself afterwards (copyAsItself).
    virtual Result<std::vector<DirectoryEntry>> listNames(const std::wstring& folder) = 0;

    // Maps the whole file read-only, sharing read and write with others.
    // Fails for a missing, unreadable or empty file, and for one of 4 GiB or more.
    virtual Result<std::unique_ptr<MappedFile>> mapReadOnly(const std::wstring& path) = 0;
    // Opens the file for reading and holds it so (see HeldForReading). Refused with
    // kSharingViolation while another holder may write it; links are followed.
    virtual Result<std::unique_ptr<HeldForReading>> holdForReading(const std::wstring& path) = 0;
    // Holds a file of a locked folder as itself (see HeldOwnFile). Refused as a
    // write to it would be (kOutsideFolder; kLinkRefused for a link, a name
    // reached through one or a file with more than one name), and with
    // kSharingViolation while another holder may write it.
    virtual Result<std::unique_ptr<HeldOwnFile>> holdOwnFile(const std::wstring& path) = 0;

    virtual Result<std::uint32_t> getAttributes(const std::wstring& path) = 0;
    // The identity of the file or folder path names, links followed; why it
    // cannot be opened otherwise (a missing name: kFileNotFound or kPathNotFound).
    virtual Result<FileIdentity> fileIdentity(const std::wstring& path) = 0;
    virtual ErrorCode setAttributes(const std::wstring& path, std::uint32_t attrs) = 0;
    virtual ErrorCode deleteFile(const std::wstring& path) = 0;

    // Creates a new file (fails if it exists), writes all bytes, flushes them
    // to disk, closes it. A failure part-way leaves the partial file behind.
    virtual ErrorCode writeNewFile(const std::wstring& path,
                                   std::span<const std::uint8_t> bytes) = 0;
    // Appends bytes at the end of the file (created when missing) in one write,
    // opened for appending only, while holding an exclusive lock on a range
    // far past any real end of file: writers on other machines sharing the
    // file (a log on a share) append whole, in turn. Waits a few seconds for
    // that lock, then fails with kLockViolation.
    virtual ErrorCode appendLocked(const std::wstring& path,
                                   std::span<const std::uint8_t> bytes) = 0;
    // Copies a file; overwrite=false fails if the target exists. With flush the
    // copy is on disk before this returns.
    virtual ErrorCode copyFile(const std::wstring& from, const std::wstring& to, bool overwrite,
                               bool flush) = 0;
    // One look at a file of a folder being copied, and the copy made from it:
    // from is opened once, for reading while others may read and write it, and
    // must be, as itself, the file whose final path is fromFinal (a link, or a
    // name reached through one, is not read: elsewhere). to is then made a new
    // file (never replacing one) with its bytes and attributes, not flushed. A
    // copy cut short leaves its part behind.
    virtual CopiedName copyAsItself(const std::wstring& from, const std::wstring& fromFinal,
                                    const std::wstring& to) = 0;
    // The same look, then to is made a second name of the very file opened,
    // as createHardLink does; a failure makes nothing.
    virtual CopiedName linkAsItself(const std::wstring& from, const std::wstring& fromFinal,
                                    const std::wstring& to) = 0;
    // Renames without replacing an existing target, written through to disk.
    virtual ErrorCode moveFile(const std::wstring& from, const std::wstring& to) = 0;
    // A second name for an existing file (which must not be a link). Fails
    // where the volume has no hard links, across volumes, and where the
    // system refuses (a file the caller may not write attributes of).
    virtual ErrorCode createHardLink(const std::wstring& existing, const std::wstring& link) = 0;

    // Succeeds when nobody else has the file open or mapped (a running program
    // holds its executable and modules): opens it exclusively and closes it.
    // A missing file is not in use (success).
    virtual ErrorCode checkNotInUse(const std::wstring& path) = 0;

    // kSuccess when path exists and lies, as itself, inside a locked folder;
    // kLinkRefused when it is a link or reached through one, or a file with
    // more than one name; kOutsideFolder, or why it cannot be opened, otherwise.
    virtual ErrorCode checkOwnName(const std::wstring& path) = 0;
    // The full path an existing file or folder is reached at with every link on
    // the way followed (as a handle's final path, without "\\?\"); nullopt
    // when it cannot be opened.
    virtual std::optional<std::wstring> resolvedPath(const std::wstring& path) = 0;

    // The one lock of a folder, met by every path that leads to it (other
    // drive letters, network paths, other users and machines). Waits a few
    // seconds while someone else holds it, then fails with kSharingViolation.
    // A lock file left behind (a kill, a power loss) is taken over, whatever
    // its attributes; a folder, a link or a file that cannot be taken over in
    // its place fails with kLockBlocked at once.
    virtual Result<std::unique_ptr<FolderLock>> lockFolder(const std::wstring& folder) = 0;
    // Whether another copy holds the folder's lock, found without taking it
    // and without writing anything. A lock that cannot be looked at counts as held.
    virtual bool folderLockHeld(const std::wstring& folder) = 0;
    // The same lock, tried once: fails with kSharingViolation at once while
    // someone else holds it (for a caller that must not keep a window waiting).
    virtual Result<std::unique_ptr<FolderLock>> tryLockFolder(const std::wstring& folder) = 0;
};

// holdOwnFile's form for a platform that cannot act through a handle, and a
// plain hold (a file read through a link) given the same use: every rename
// and the delete are the file system's own calls on the current name, which
// refuse whatever they refuse.
class HeldOwnFileByName final : public HeldOwnFile {
public:
    HeldOwnFileByName(FileSystem& files, std::unique_ptr<HeldForReading> held, std::wstring path)
        : files_(files),
          held_(std::move(held)),
          path_(std::move(path)),
          identity_(held_->identity()),
          size_(held_->size()) {}
    FileIdentity identity() const override { return identity_; }
    std::uint64_t size() const override { return size_; }
    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        if (!held_) return Result<std::size_t>::failure(error::kInvalidHandle);
        return held_->read(into);
    }
    ErrorCode moveTo(const std::wstring& to) override {
        const ErrorCode code = files_.moveFile(path_, to);
        if (code == error::kSuccess) path_ = to;
        return code;
    }
    ErrorCode remove() override {
        held_.reset();
        return files_.deleteFile(path_);
    }

private:
    FileSystem& files_;
    std::unique_ptr<HeldForReading> held_;
    std::wstring path_;
    FileIdentity identity_;
    std::uint64_t size_;
};

// holdOwnFile by files' own calls: the name checked, held, renamed and deleted by path.
inline Result<std::unique_ptr<HeldOwnFile>> holdOwnFileByName(FileSystem& files,
                                                              const std::wstring& path) {
    using R = Result<std::unique_ptr<HeldOwnFile>>;
    if (const ErrorCode code = files.checkOwnName(path); code != error::kSuccess)
        return R::failure(code);
    auto held = files.holdForReading(path);
    if (!held) return R::failure(held.error());
    return R(std::make_unique<HeldOwnFileByName>(files, std::move(*held), path));
}

}  // namespace korvelle::platform

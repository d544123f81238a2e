// A file system held in memory that behaves like Windows where callers can
// tell the difference: case-insensitive names that keep their created case,
// sharing and read-only refusals with Windows' error codes, part-way writes,
// a disk that fills up, and a failure injectable at any single call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory/fault_codes.h"

namespace korvelle::platform::memory {

// How another process holds a file.
enum class FileLock {
    None,
    // The game is running from it (executable or loaded module): cannot be
    // written or deleted (5), but can be read and renamed.
    RunningImage,
    // Open elsewhere with FILE_SHARE_READ | FILE_SHARE_WRITE only: readable
    // and writable in place (a copy onto it), but deleting and renaming are
    // sharing violations (32).
    OpenWithoutShareDelete,
    // Open elsewhere sharing read, write and delete: only an exclusive open
    // (checkNotInUse) is refused. Deleted, the name stays, delete-pending,
    // until the holder lets go (setLock to another lock): meanwhile every open
    // of it fails with kAccessDenied and fileExists says false.
    OpenWithShareDelete,
    // Open elsewhere with no sharing at all: even reading is refused (32).
    ExclusiveOpen,
};

enum class FileOp {
    OwnExeDirectory,
    CurrentDirectory,
    FileExists,
    DirectoryExists,
    CreateDirectoryPath,
    MapReadOnly,
    GetAttributes,
    SetAttributes,
    DeleteFile,
    WriteNewFile,
    CopyFile,
    MoveFile,
    CheckNotInUse,
    RemoveDirectory,
    ListDirectory,
    CreateHardLink,
    FolderLockHeld,
    AppendLocked,
    HoldForReading,
    // Never logged; only an action (runBefore) can meet lockFolder/tryLockFolder.
    LockFolder,
    FileIdentity,
    ListNames,
    CopyAsItself,
    LinkAsItself,
};

// One call through the FileSystem interface, paths as the caller passed them.
struct FileCall {
    FileOp op;
    std::wstring path;
    std::wstring target;  // copyFile / moveFile destination, else empty
    bool operator==(const FileCall&) const = default;
};

struct FileState {
    std::vector<std::uint8_t> bytes;
    std::uint32_t attrs;
    bool operator==(const FileState&) const = default;
};
// Every file by its listed path (the case it was created with).
using FileSnapshot = std::map<std::wstring, FileState>;

enum class FaultEffect {
    // The call fails before it changes anything.
    Immediate,
    // writeNewFile / copyFile: the target is created, half of the bytes are
    // written, then the call fails; the partial file stays. Calls that would
    // have failed anyway report their own error. Other calls: as Immediate.
    HalfWritten,
    // writeNewFile / copyFile: the call succeeds, but one byte of what is
    // stored differs from what was written (a filter driver, a bad disk); the
    // code is not used. Other calls: as Immediate.
    WrittenDiffers,
};

class MemoryFolderLock;

class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem();
    ~MemoryFileSystem() override;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    // --- Set-up (not logged). Missing parent folders are added. An existing
    // file of that name is replaced, lock and all; a file where a folder is
    // (or the reverse) throws std::invalid_argument.
    void addFile(const std::wstring& path, std::vector<std::uint8_t> bytes,
                 std::uint32_t attrs = attributes::kArchive);
    void addFile(const std::wstring& path, std::string_view bytes,
                 std::uint32_t attrs = attributes::kArchive);
    void addDirectory(const std::wstring& path);
    // A symbolic link or junction: the name path resolves to target, a file
    // or a folder (which need not exist), as Windows follows it.
    void addLink(const std::wstring& path, const std::wstring& target);
    // Another name of an existing file (a hard link): both names are the
    // same file, so a change in place through one shows through the other.
    void addHardLink(const std::wstring& path, const std::wstring& existing);
    // Another spelling of an existing file or folder that is no link (an 8.3
    // short name, a second drive letter, a subst drive): alias names what
    // path names, everywhere below it, and shows no reparse point.
    void addAlias(const std::wstring& alias, const std::wstring& path);
    // What a handle opened on path reports as its final path: links followed.
    std::wstring finalPath(const std::wstring& path) const;
    // As the Win32 file system: a change outside every locked folder fails
    // with kOutsideFolder. Off by default so that tests may set files up and
    // work on them directly; links are refused either way.
    void requireFolderLock(bool required) { requireFolderLock_ = required; }
    // Defaults: "C:\Korvelle\" and "C:\Korvelle"; both folders are added.
    void setOwnExeDirectory(const std::wstring& directory);
    void setCurrentDirectory(const std::wstring& directory);
    // The lock travels with the file when it is renamed. These two throw
    // std::invalid_argument for a file that does not exist.
    void setLock(const std::wstring& path, FileLock lock);
    // Pretends the file is 4 GiB or more (kHugeSize bytes, as a listing and a
    // hold tell): mapReadOnly refuses it.
    void markHuge(const std::wstring& path);
    static constexpr std::uint64_t kHugeSize = 4'500'000'000ull;
    // A folder that is a junction or a link to a folder elsewhere: listed
    // with kReparsePoint. (A file is made one by giving it that attribute.)
    void markReparsePoint(const std::wstring& folder);
    // listNames shows a link to a file as Wine does: with its target's
    // attributes and size, no reparse point (a link to a folder stays one).
    // Off by default: Windows flags every link.
    void listLinksAsTheirTargets(bool asTargets) { linksListedAsTargets_ = asTargets; }
    // Whether createHardLink works on a volume ("C:", "\\server\share");
    // every volume allows it unless told otherwise, as NTFS does.
    void setHardLinksAllowed(const std::wstring& volume, bool allowed);
    // Bytes the disk can still take; nullopt (the default) is unlimited.
    // Writes that do not fit write what fits and fail with kDiskFull;
    // deleting or overwriting a file gives its bytes back.
    void setFreeSpace(std::optional<std::uint64_t> bytes);
    std::optional<std::uint64_t> freeSpace() const { return freeSpace_; }

    // --- Inspection (not logged).
    std::optional<std::vector<std::uint8_t>> fileBytes(const std::wstring& path) const;
    // The stored attributes, without the kNormal stand-in for "none".
    std::optional<std::uint32_t> fileAttributes(const std::wstring& path) const;
    // How many names the file has (1 unless hard-linked); 0 when missing.
    std::size_t linkCount(const std::wstring& path) const;
    // The full path of the file as a directory listing would show it.
    std::optional<std::wstring> listedPath(const std::wstring& path) const;
    FileSnapshot snapshot() const;
    std::vector<std::wstring> fileNames() const;
    std::vector<std::wstring> directoryNames() const;
    // Views returned by mapReadOnly and not yet destroyed.
    std::size_t liveMappingCount() const;

    // --- Call log and fault injection.
    const std::vector<FileCall>& calls() const { return calls_; }
    // Empties the log; calls keep being counted for failCall.
    void clearCalls() { calls_.clear(); }
    // Fails the call that comes callsFromNow calls after this one (0: the
    // next call), counting every FileSystem call. For calls that return text
    // the fault is used up without effect; fileExists/directoryExists give false.
    void failCall(std::size_t callsFromNow, ErrorCode code,
                  FaultEffect effect = FaultEffect::Immediate);
    // Fails calls of kind op whose path or target contains pathPart (ASCII
    // case folded), times times or kEveryTime.
    void failOn(FileOp op, std::wstring pathPart, ErrorCode code, int times = 1,
                FaultEffect effect = FaultEffect::Immediate);
    void clearFaults();
    // A fault point that is no failure: action runs once, at the next call of
    // kind op whose path or target contains pathPart (ASCII case folded),
    // before that call does anything. It may change the files (as another
    // process would, through saveFile and the set-up calls).
    void runBefore(FileOp op, std::wstring pathPart, std::function<void()> action);

    // --- FileSystem.
    std::wstring ownExeDirectory() override;
    std::wstring currentDirectory() override;
    bool fileExists(const std::wstring& path) override;
    bool directoryExists(const std::wstring& path) override;
    ErrorCode createDirectoryPath(const std::wstring& path) override;
    Result<std::unique_ptr<MappedFile>> mapReadOnly(const std::wstring& path) override;
    // A holder that shares writing is taken to read only: only an exclusive
    // holder refuses. While held, writing the file in place (saveFile, a copy
    // onto it), deleting it (a simplification: Windows would leave it
    // delete-pending) and the exclusive open of checkNotInUse are sharing
    // violations; renaming it is allowed.
    Result<std::unique_ptr<HeldForReading>> holdForReading(const std::wstring& path) override;
    // By name: the check, the hold, the renames and the delete are the calls
    // of their own, each with its faults.
    Result<std::unique_ptr<HeldOwnFile>> holdOwnFile(const std::wstring& path) override {
        return holdOwnFileByName(*this, path);
    }
    Result<std::uint32_t> getAttributes(const std::wstring& path) override;
    // Hard links share their file's index; a rename keeps it.
    Result<FileIdentity> fileIdentity(const std::wstring& path) override;
    ErrorCode setAttributes(const std::wstring& path, std::uint32_t attrs) override;
    ErrorCode deleteFile(const std::wstring& path) override;
    ErrorCode writeNewFile(const std::wstring& path, std::span<const std::uint8_t> bytes) override;
    ErrorCode appendLocked(const std::wstring& path, std::span<const std::uint8_t> bytes) override;
    ErrorCode copyFile(const std::wstring& from, const std::wstring& to, bool overwrite,
                       bool flush) override;
    ErrorCode moveFile(const std::wstring& from, const std::wstring& to) override;
    ErrorCode checkNotInUse(const std::wstring& path) override;
    ErrorCode removeDirectory(const std::wstring& path) override;
    Result<std::vector<DirectoryEntry>> listDirectory(const std::wstring& folder) override;
    // listDirectory's names and every link in the folder (which listDirectory
    // leaves out), flagged as Windows flags it.
    Result<std::vector<DirectoryEntry>> listNames(const std::wstring& folder) override;
    CopiedName copyAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override;
    CopiedName linkAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override;
    // The names share bytes and attributes, as the names of one file do;
    // a lock on the file holds every name.
    ErrorCode createHardLink(const std::wstring& existing, const std::wstring& link) override;
    // A lock taken through lockFolder and still alive.
    bool folderLockHeld(const std::wstring& folder) override;
    ErrorCode checkOwnName(const std::wstring& path) override;
    // finalPath, for a file or folder that exists. Not logged.
    std::optional<std::wstring> resolvedPath(const std::wstring& path) override;
    // Never waits: a folder held by a lock still alive (this one's or one a
    // test holds as "another copy"), or whose lock file another process holds
    // (setLock), is refused at once. The lock file is kept while held and
    // deleted at release; one left behind is taken over. Not logged.
    Result<std::unique_ptr<FolderLock>> lockFolder(const std::wstring& folder) override;
    Result<std::unique_ptr<FolderLock>> tryLockFolder(const std::wstring& folder) override;
    bool folderLocked(const std::wstring& folder) const;
    // lockFolder calls that met a held folder: on Windows each would have
    // waited a few seconds (tryLockFolder never counts).
    std::size_t waitsForLocks() const { return waitsForLocks_; }
    // Locks lockFolder handed out so far, to show that a caller took none.
    std::size_t locksTaken() const { return locksTaken_; }

    // For the other in-memory parts (shell shortcuts, program start): no log,
    // no injected faults.
    bool hasFile(const std::wstring& path) const;
    bool hasDirectory(const std::wstring& path) const;
    // Creates or replaces a file the way a shell component saving a document
    // would: the folder must exist (3); read-only (5) or held (32) refuses.
    ErrorCode saveFile(const std::wstring& path, std::vector<std::uint8_t> bytes);
    // Whether a file or a link (one leading nowhere too) has the name itself;
    // a link at the name is not followed, the folders on the way are.
    bool nameTaken(const std::wstring& path) const;
    // Whether the name is free or a file with one name, as itself: not a
    // link, not reached through one below its folder, no reparse point.
    bool nameIsItself(const std::wstring& path) const;

private:
    friend class MemoryFolderLock;
    struct Entry {
        std::wstring listed;
        std::vector<std::uint8_t> bytes;
        std::uint32_t attrs = attributes::kArchive;
        FileLock lock = FileLock::None;
        bool huge = false;
        // Deleted while an OpenWithShareDelete holder has it open.
        bool deletePending = false;
        // Entries with the same non-zero group are names of one file.
        std::uint64_t linkGroup = 0;
        // The file's index on its volume: copied with a hard link, kept by a rename.
        std::uint64_t index = nextFileIndex();
        // Shared with every live view of this file.
        std::shared_ptr<int> views = std::make_shared<int>(0);
        bool mapped() const { return views.use_count() > 1; }
        // Shared with every HeldForReading of this file.
        std::shared_ptr<int> holds = std::make_shared<int>(0);
        bool held() const { return holds.use_count() > 1; }
    };
    struct Resolved {
        std::wstring key;   // folded, for lookup, links followed
        std::wstring text;  // normalised, caller's case, links followed
        bool trailingSeparator = false;
        std::wstring spelled = {};   // folded, as the caller spelled it
        std::wstring finalKey = {};  // folded final path (a hard link's own name)
    };
    struct Fault {
        ErrorCode code;
        FaultEffect effect;
    };
    struct CallFault {
        std::uint64_t callNumber;
        Fault fault;
    };
    struct Action {
        FileOp op;
        std::wstring pathPart;
        std::function<void()> run;
    };
    // Runs and forgets the first action that the call meets.
    void runAction(FileOp op, const std::wstring& path, const std::wstring& target);
    struct PathFault {
        FileOp op;
        std::wstring pathPart;
        int remaining;
        Fault fault;
    };

    static std::uint64_t nextFileIndex();
    // The serial number of the volume a key lies on, given when first asked for.
    std::uint32_t volumeSerialOf(const std::wstring& key);
    Resolved resolve(const std::wstring& path) const;
    // The folded key of the name itself: its folder resolved, the name not.
    std::wstring ownKey(const std::wstring& path) const;
    Entry& existingFile(const std::wstring& path);
    Entry* findFile(const Resolved& r);
    const Entry* findFile(const Resolved& r) const;
    bool directoryKeyExists(const std::wstring& key) const;
    // 2 when the folder exists, 3 when it does not.
    ErrorCode missingCode(const Resolved& r) const;
    // The file a read may open at r: a folder, a missing name, a pending delete or an
    // exclusive open refuse it as Windows would.
    Result<Entry*> readableFile(const Resolved& r);
    std::wstring listedFor(const Resolved& r) const;
    void addDirectoryLevels(const Resolved& r);
    // Logs the call and returns the fault that applies to it, if any.
    std::optional<Fault> record(FileOp op, const std::wstring& path,
                                const std::wstring& target = {});
    // Writes bytes into entry as far as the fault and the free space allow.
    ErrorCode storeBytes(Entry& entry, std::span<const std::uint8_t> bytes,
                         const std::optional<Fault>& fault);
    void releaseSpace(const Entry& entry);
    // After an in-place change: every other name of the file sees it.
    void shareWithLinks(const Entry& entry);
    std::size_t namesOf(const Entry& entry) const;
    ErrorCode moveDirectory(const Resolved& from, const Resolved& to);
    // The bodies of copyFile and createHardLink, once the call is recorded.
    ErrorCode copyRecorded(const std::wstring& from, const std::wstring& to, bool overwrite,
                           const std::optional<Fault>& fault);
    ErrorCode linkRecorded(const std::wstring& existing, const std::wstring& link);
    // The source check of copyAsItself and linkAsItself.
    CopiedName lookAsItself(const std::wstring& from, const std::wstring& fromFinal) const;
    Result<std::vector<DirectoryEntry>> listedEntries(const std::wstring& folder) const;
    // The rule for every change: kSuccess when r lies, as itself, inside a
    // folder whose lock is held; kLinkRefused, kOutsideFolder otherwise.
    ErrorCode guard(const Resolved& r) const;
    void releaseFolderLock(const std::wstring& finalKey);

    std::map<std::wstring, Entry> files_;
    std::map<std::wstring, std::wstring> directories_;  // key -> listed path
    std::wstring ownExeDirectory_;
    std::wstring currentDirectory_;
    std::optional<std::uint64_t> freeSpace_;
    std::shared_ptr<int> liveViews_ = std::make_shared<int>(0);
    std::set<std::wstring> reparseFolders_;     // folded keys
    std::set<std::wstring> noHardLinkVolumes_;  // folded volume roots
    std::uint64_t nextLinkGroup_ = 1;

    bool requireFolderLock_ = false;
    bool linksListedAsTargets_ = false;
    std::map<std::wstring, std::wstring> links_;    // folded name -> target
    std::map<std::wstring, std::wstring> aliases_;  // folded spelling -> what it names
    // Indexes of folders by key, given when first asked for; serials by volume.
    std::map<std::wstring, std::uint64_t> folderIndexes_;
    std::map<std::wstring, std::uint32_t> volumeSerials_;
    // Held locks: the folder's folded final path -> its folded spelling.
    std::map<std::wstring, std::wstring> heldFolders_;
    // Lets a lock that outlives this object do nothing at release.
    std::shared_ptr<MemoryFileSystem*> self_ = std::make_shared<MemoryFileSystem*>(this);

    std::size_t locksTaken_ = 0;
    std::size_t waitsForLocks_ = 0;

    std::vector<FileCall> calls_;
    std::uint64_t callCount_ = 0;
    std::vector<CallFault> callFaults_;
    std::vector<PathFault> pathFaults_;
    std::vector<Action> actions_;
};

}  // namespace korvelle::platform::memory

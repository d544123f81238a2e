// Replacing a set of files in one folder all or nothing: every new file is
// written beside its target, flushed and read back against the digest it
// should have, then the set is swapped in by renames; on any failure every
// file is put back as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/file_system.h"

namespace korvelle::switching {

enum class ReplaceFailure {
    None,
    FileInUse,  // another program (usually the running game) holds a file
    AccessDenied,
    DiskFull,
    PayloadMissing,  // this build lacks a file it should carry
    FolderBusy,      // another copy of the tool is working on the folder
    BackupInUse,     // another program holds a backup copy (fileName is in 备份)
    BackupDamaged,   // a backup copy differs from what was recorded when it was taken
    // A copy the backup should hold is not there (fileName, in 备份): the
    // other copies are kept as they are.
    BackupCopyMissing,
    // The backup's list (Korvelle.md5) is empty, unreadable, a folder, or names
    // a file twice or one that is no game file: the backup cannot be trusted.
    BackupListDamaged,
    // A new file read back differs from what it should hold (a filter driver,
    // a cut write): nothing was swapped in.
    WrittenFileDiffered,
    // The folder is a StarCraft: Remastered installation: nothing was touched.
    Remastered,
    // A file to be changed (a game file or a temporary beside one; fileName)
    // is a link or reached through one: never written or deleted through it.
    LinkRefused,
    // The folder 备份 is a link: no backup there is this program's to touch.
    BackupLink,
    // The lock file's name is taken by a folder, a link or a file that cannot
    // be taken over: no wait helps, and neither would rights.
    LockBlocked,
    // A game file (fileName, fileSize) of 4 GiB or more: outside the tool's
    // range, never copied, read or replaced.
    FileTooLarge,
    Other,
};

// What a refused file system call means for the user: the one reading of a
// code, shared by the replacement and the folder's lock.
ReplaceFailure classifyRefusal(platform::ErrorCode code);

// A written file as its read-back found it.
struct VerifiedFile {
    std::wstring fileName;
    platform::FileIdentity identity;
    std::uint64_t size = 0;
    std::string md5;
};

struct ReplaceOutcome {
    ReplaceFailure failure = ReplaceFailure::None;
    std::wstring fileName;  // the file the failure concerns, if any
    platform::ErrorCode code = platform::error::kSuccess;
    // The undo after a failure could not put every file back; the leftovers
    // are kept so that recoverInterruptedReplacement finishes it later.
    bool rollbackIncomplete = false;
    // The new set was swapped in; false for a success that had nothing to replace.
    bool replaced = false;
    std::uint64_t fileSize = 0;  // FileTooLarge: the file's size in bytes
    // Once swapped in: each checked file as its read-back found it, so that
    // what reads the set right after can tell a file it need not read again.
    std::vector<VerifiedFile> verified = {};
    bool ok() const { return failure == ReplaceFailure::None; }
};

struct ReplacementItem {
    std::wstring fileName;  // name inside the folder, written exactly so
    // Creates tempPath (which does not exist) holding the new content, flushed.
    std::function<platform::ErrorCode(const std::wstring& tempPath)> writeTemp;
    // MD5 (lowercase hex) the written file must have; read back and compared
    // before anything is swapped. Empty: the written file is not checked.
    std::string expectedMd5;
};

// Whether replaceFilesAllOrNothing recovers what an interrupted run left, or
// its caller did so under the same hold of the folder's lock and met no
// linked temporary.
enum class Recovery { Here, DoneByCaller };

// folder ends with a backslash. Leftovers of an interrupted earlier run for
// the same names are recovered first; a caller replacing only some of the
// files of a set recovers the whole set beforehand.
// heldTargets[i], where there, holds items[i]'s target: the caller checked it
// for use before holding it (an exclusive open would meet the hold). The
// target is set aside through it and, once the new set is in, deleted
// through it.
ReplaceOutcome replaceFilesAllOrNothing(
    platform::FileSystem& files, const std::wstring& folder, std::span<const ReplacementItem> items,
    std::vector<std::unique_ptr<platform::HeldOwnFile>> heldTargets = {},
    Recovery recovery = Recovery::Here);

// What a recovery met that the user must hear of.
struct RecoveryOutcome {
    // A temporary that is a link or one of several names of a file (its name
    // in the folder): nothing was touched, the game files are as they were.
    std::wstring linkedTemporary;
    // Files an undo took away from the game files' names, kept under these
    // names ("<name>.korvelle-undone"), never deleted.
    std::vector<std::wstring> keptAside;
    bool saysNothing() const { return linkedTemporary.empty() && keptAside.empty(); }
};

// The name a file an undo takes away is kept under.
inline constexpr wchar_t kUndoneSuffix[] = L".korvelle-undone";

// Undoes what an interrupted replacement (power loss, killed process) left in
// folder: temporaries removed, set-aside originals put back or discarded so
// that the folder holds one whole set. A game file is never deleted: one the
// undo must take away is renamed aside and kept.
RecoveryOutcome recoverInterruptedReplacement(platform::FileSystem& files,
                                              const std::wstring& folder,
                                              std::span<const std::wstring> fileNames);

}  // namespace korvelle::switching

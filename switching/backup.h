// The one-time backup of the game files and the restore from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "switching/file_replacement.h"
#include "switching/folder_lock.h"
#include "switching/game_state.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching {

enum class BackupResult {
    NothingDone,  // backup already there, or restore without a backup
    BackupTaken,
    // Some copy failed: nothing is left, the next start tries again. Or a
    // backup taken earlier is damaged (replace says why): never written again.
    BackupIncomplete,
    Restored,
    RestoreFailed,  // nothing was changed; see replace
    // A backup whose list does not name all five files (taken before backups
    // carried a whole list, or one that lost lines), whose copies are not all
    // present as one known level's five files: nothing was changed; the
    // restore runs only when asked again with restoreUnchecked.
    RestoreUnchecked,
    // No backup to restore, after this run converted the folder without one.
    NoBackupToRestore,
};

struct BackupOutcome {
    BackupResult result = BackupResult::NothingDone;
    ReplaceOutcome replace;
    // Restored: the game files the backup holds no copy of (absent when it
    // was taken, or missing from a backup restored unchecked), left as they are.
    std::vector<std::wstring> leftAsTheyAre = {};
};

struct BackupOptions {
    // Levels whose five files make a backup without a whole list trustworthy.
    VersionCatalogue catalogue;
    // The user agreed to restore a backup that cannot be checked.
    bool restoreUnchecked = false;
    LockWait wait = LockWait::AFewSeconds;
};

// The one-time backup: takes it unless one was taken (NothingDone; a damaged
// one gives BackupIncomplete and is not written to). Holds the game folder's
// lock throughout.
BackupOutcome takeBackup(platform::FileSystem& files, const GameState& state,
                         const BackupOptions& options = {});

// Puts the backup's files back, all or nothing; NothingDone without a backup.
// Holds the game folder's lock throughout.
BackupOutcome restoreBackup(platform::FileSystem& files, const GameState& state,
                            const BackupOptions& options = {});

// What a backup cut off by a kill left: after its commit (the list in
// place) the copies still under temporary names are renamed into place;
// before it, with no backup in 备份, the temporaries are removed. The caller
// holds the lock.
void finishBackupCommit(platform::FileSystem& files, const GameState& state);

// What restoreBackup would do, looked at without the lock, without
// recovery and without writing. result: NothingDone (no backup),
// RestoreUnchecked, RestoreFailed (replace says why: a damaged or held backup
// copy, a game file in use, another copy holding the folder) or Restored (it
// would); toReplace: the game files (backup names) it would put back, every
// file the backup holds.
BackupOutcome planRestore(platform::FileSystem& files, const GameState& state,
                          const BackupOptions& options, std::vector<std::wstring>& toReplace);

// True when GameDir's 备份 holds a backup: its list, or any of the five
// copies under its own name. Such a backup is never written to again.
bool backupTaken(platform::FileSystem& files, const GameState& state);

// A taken backup that lacks a copy it should hold (the executable's always,
// the others as its list names them) or whose list does not read: why.
std::optional<ReplaceOutcome> backupDamage(platform::FileSystem& files, const GameState& state);

}  // namespace korvelle::switching

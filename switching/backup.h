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
    BackupIncomplete,  // some copy failed; no marker left, the next start tries again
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

// makeBackup: takes the backup unless a complete one exists; otherwise
// restores it. Holds the game folder's lock throughout.
BackupOutcome BackGame(platform::FileSystem& files, const GameState& state, bool makeBackup,
                       const BackupOptions& options = {});

// A backup cut off by a kill may leave the marker's copy under its
// temporary name; the recovery removes it. The caller holds the lock.
void removeBackupLeftovers(platform::FileSystem& files, const GameState& state);

// What BackGame would do to restore, looked at without the lock, without
// recovery and without writing. result: NothingDone (no backup),
// RestoreUnchecked, RestoreFailed (replace says why: a damaged or held backup
// copy, a game file in use, another copy holding the folder) or Restored (it
// would); toReplace: the game files (backup names) it would put back, every
// file the backup holds.
BackupOutcome planRestore(platform::FileSystem& files, const GameState& state,
                          const BackupOptions& options, std::vector<std::wstring>& toReplace);

// True when GameDir holds a complete backup (its marker).
bool hasCompleteBackup(platform::FileSystem& files, const GameState& state);

}  // namespace korvelle::switching

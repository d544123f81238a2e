// The one-time backup of the game files and the restore from it.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "switching/file_replacement.h"
#include "switching/game_state.h"

namespace korvelle::switching {

enum class BackupResult {
    NothingDone,  // backup already there, or restore without a backup
    BackupTaken,
    BackupIncomplete,  // some copy failed; no marker left, the next start tries again
    Restored,
    RestoreFailed,  // nothing was changed; see replace
};

struct BackupOutcome {
    BackupResult result = BackupResult::NothingDone;
    ReplaceOutcome replace;
};

BackupOutcome BackGame(platform::FileSystem& files, const GameState& state, bool makeBackup);

}  // namespace korvelle::switching

// A conversion must not destroy the only copy of the installed files: the
// first-time backup is tried again before it, and what happens when it
// still cannot be taken.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/payload_store.h"
#include "switching/backup.h"
#include "switching/game_state.h"

namespace korvelle::switching {

enum class BackupBeforeConversion {
    Present,  // a complete backup was there already
    Taken,    // taken just now
    // No backup, but the installed files are one level's payloads, which the
    // tool can always put back: convert without asking.
    NotNeeded,
    // No backup and nothing else holds these files: ask, default No.
    Ask,
    // Another copy of the tool works on the folder, the lock's name is
    // blocked, or a game file is too large for the tool (attempt.replace says
    // which): no conversion.
    FolderBusy,
    // A StarCraft: Remastered installation: no backup, no conversion.
    Remastered,
};

struct BackupCheck {
    BackupBeforeConversion status = BackupBeforeConversion::Present;
    BackupOutcome attempt;  // the failed backup, for Ask and FolderBusy
};

BackupCheck backupBeforeConversion(platform::FileSystem& files, platform::PayloadStore& payloads,
                                   const GameState& state);

}  // namespace korvelle::switching

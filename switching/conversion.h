// Converting the installation to one level from the payloads in this build.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/payload_store.h"
#include "switching/file_replacement.h"
#include "switching/folder_lock.h"
#include "switching/game_state.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching {

// File numbers 1..5 in conversion order, as written in GameDir.
extern const std::array<std::wstring, 5> kConversionFileNames;

// "<version index><file number>EXE", e.g. "01EXE", "125EXE".
std::wstring payloadName(int versionIndex, int fileNumber);

// The file numbers (1..5) of the installed game files that are not the
// payloads of versionIndex (missing, unreadable or other bytes), by the
// catalogue's digests; every number when the catalogue lacks the level.
std::vector<int> filesToReplace(platform::FileSystem& files, const std::wstring& gameDir,
                                int versionIndex, VersionCatalogue catalogue);

// Replaces the five game files with the payloads of versionIndex (0..12),
// all or nothing, each written file checked against the catalogue's digest
// of its payload (a catalogue lacking one counts as a missing payload).
// Files that already are all five of that level's are left as they are: a
// success with nothing replaced.
ReplaceOutcome convertToVersion(platform::FileSystem& files, platform::PayloadStore& payloads,
                                const GameState& state, int versionIndex,
                                VersionCatalogue catalogue);

// What convertToVersion would do, looked at without the lock, without
// recovery and without writing: the refusal that can be told beforehand (a
// missing payload, another copy holding the folder, a file in use) or
// success, and in toReplace the file numbers that would be written (none when
// the files already are the level's).
ReplaceOutcome planConversion(platform::FileSystem& files, platform::PayloadStore& payloads,
                              const GameState& state, int versionIndex, VersionCatalogue catalogue,
                              std::vector<int>& toReplace);

// Whether any of the five game files is held by another program (the running
// game): FileInUse naming it, else success. Opens each exclusively for a moment.
ReplaceOutcome checkGameFilesNotInUse(platform::FileSystem& files, const std::wstring& gameDir);

// Puts the game folder right after an interrupted conversion or restore,
// holding the folder's lock. Returns why it could not (another copy holds
// the lock); a missing folder has nothing to recover. said, when given,
// receives what the recovery met that the user must hear of.
platform::ErrorCode recoverGameFolder(platform::FileSystem& files, const GameState& state,
                                      LockWait wait = LockWait::AFewSeconds,
                                      RecoveryOutcome* said = nullptr);
// The same for a caller that holds the folder's lock already.
RecoveryOutcome recoverGameFolderLocked(platform::FileSystem& files, const GameState& state);

// True when the five installed files are byte for byte one level's payloads:
// the tool can always put such a set back, backup or not.
bool installedFilesAreALevel(platform::FileSystem& files, platform::PayloadStore& payloads,
                             const std::wstring& gameDir);

}  // namespace korvelle::switching

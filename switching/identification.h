// Finding the game and naming the installed level.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "switching/edition.h"
#include "switching/file_replacement.h"
#include "switching/game_state.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching {

// What one of the five installed files is, against the named level.
enum class FileCheck {
    Matches,     // equal to the named level's payload
    Differs,     // other bytes (possibly other levels' payload; see levels)
    Missing,     // not there
    Unreadable,  // there, but locked against reading: its bytes are unknown
    TooLarge,    // there, 4 GiB or more: outside the tool's range, never read
};

struct GameFileFacts {
    int number = 0;     // 1..5, the payload's file number
    std::wstring name;  // as the game's installer spells it
    FileCheck check = FileCheck::Missing;
    std::string md5;  // lowercase hex; empty when missing or unreadable
    // Every level whose payload for this file has these bytes, in version-index
    // order (real payloads repeat across levels); empty: no level's.
    std::vector<int> levels;
    std::vector<std::wstring> levelLabels;  // the same levels, as the version display names them
};

// The facts an identification found.
struct Identification {
    bool gameFound = false;
    std::wstring gameDir;  // ends with a backslash
    // Found whether or not the game executable is there.
    Edition edition = Edition::Classic;
    // The catalogue's entry for the executable's digest; nullopt when the
    // game was not found or the digest is not in the catalogue.
    std::optional<int> levelIndex;
    std::wstring levelLabel;  // the entry's label, when there is one
    // The five files in file-number order, when the game was found.
    std::vector<GameFileFacts> files;
    // When false, only the executable was digested (files holds it alone).
    bool allFilesChecked = true;
    // gameDir is a game's backup folder: the game's own folder (ends with a
    // backslash), which is never the folder worked on; empty otherwise.
    std::wstring backupOf;
    // gameDir is a second installation whose copy was cut off (--into): the
    // game folder it was copied from; nothing there is touched. Empty otherwise.
    std::wstring unfinishedCopyOf;

    // Files that are not the named level's (all of them when the level is unknown).
    int filesNotMatching() const;
};

// How much an identification reads.
enum class FileChecking {
    AllFiles,        // the five files
    ExecutableOnly,  // the level's name alone, as a start-up comparison
};

// The game folder whose backup folder gameDir (ending with a backslash) is:
// a "备份" beside a game's executable, or a folder holding a backup's list.
std::optional<std::wstring> gameFolderOfBackup(platform::FileSystem& files,
                                               const std::wstring& gameDir);

// Start-up discovery: the tool's own folder (when it holds the game or is a
// Remastered installation), else the game's "InstallPath".
// Reads the own folder: a caller recovers it first.
void FindGameDir(GameState& state, platform::FileSystem& files, platform::Registry& registry);

// Identification: checks the executable, digests it, looks the digest up,
// then digests the other four files and compares them with that level's
// payloads (and every level's, to say what they are instead). A file of the
// other four that is, when opened, the very file verified (same name,
// identity and size) keeps the verification's digest; the executable, which
// names the level, is always read.
Identification identifyGame(GameState& state, platform::FileSystem& files,
                            VersionCatalogue catalogue,
                            FileChecking checking = FileChecking::AllFiles,
                            std::span<const VerifiedFile> verified = {});

// Manual locate, only while the game is not found: asks the dialog and sets
// GameDir to the chosen file's folder. True when the user chose a file.
bool chooseGameDir(GameState& state, platform::FileSystem& files, platform::FileDialog& dialog);

// chooseGameDir, then identifyGame when a file was chosen.
std::optional<Identification> chooseAndIdentify(GameState& state, platform::FileSystem& files,
                                                platform::FileDialog& dialog,
                                                VersionCatalogue catalogue);

}  // namespace korvelle::switching

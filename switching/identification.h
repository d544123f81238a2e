// Finding the game and naming the installed level.
#pragma once

#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "switching/game_state.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching {

// The facts an identification found.
struct Identification {
    bool gameFound = false;
    std::wstring gameDir;  // ends with a backslash
    // The catalogue's entry for the executable's digest; nullopt when the
    // game was not found or the digest is not in the catalogue.
    std::optional<int> levelIndex;
    std::wstring levelLabel;  // the entry's label, when there is one
};

// Start-up discovery: the tool's own folder, else the game's "InstallPath".
// Reads the own folder: a caller recovers it first.
void FindGameDir(GameState& state, platform::FileSystem& files, platform::Registry& registry);

// Identification: checks the executable, digests it, looks the digest up.
Identification vList(GameState& state, platform::FileSystem& files, VersionCatalogue catalogue);

// Manual locate, only while the game is not found: asks the dialog and sets
// GameDir to the chosen file's folder. True when the user chose a file.
bool chooseGameDir(GameState& state, platform::FileSystem& files, platform::FileDialog& dialog);

// chooseGameDir, then vList when a file was chosen.
std::optional<Identification> openDlg(GameState& state, platform::FileSystem& files,
                                      platform::FileDialog& dialog, VersionCatalogue catalogue);

}  // namespace korvelle::switching

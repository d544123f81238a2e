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

// What the window shows after an identification.
struct IdentificationTexts {
    std::wstring directoryText;
    // nullopt: leave the hint as it was.
    std::optional<std::wstring> directoryHint;
    std::wstring versionText;
};

// Start-up discovery: the tool's own folder, else the game's "InstallPath".
void FindGameDir(GameState& state, platform::FileSystem& files, platform::Registry& registry);

// Identification: checks the executable, digests it, looks the digest up.
IdentificationTexts vList(GameState& state, platform::FileSystem& files,
                          VersionCatalogue catalogue);

// Manual locate, only while the game is not found. Returns the new texts when
// the user chose a file (vList ran), nullopt otherwise.
std::optional<IdentificationTexts> openDlg(GameState& state, platform::FileSystem& files,
                                           platform::FileDialog& dialog,
                                           VersionCatalogue catalogue);

}  // namespace korvelle::switching

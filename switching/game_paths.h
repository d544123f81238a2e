// Names inside the game folder shared by identification and backup.
#pragma once

#include <string_view>

#include "switching/level_table.h"

namespace korvelle::switching::game_paths {

// The executable whose presence means the game is installed in a folder.
inline constexpr std::wstring_view kGameExe = gameExecutable().backupName;
// The folder beside it that holds the game's backup.
inline constexpr std::wstring_view kBackupFolder = L"备份";

}  // namespace korvelle::switching::game_paths

// The folders whose files nothing the command line writes besides the game's
// (the result file, the log, a registry export) may be, known before any of
// them is written, on every way out, a usage error's included.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/registry.h"

namespace korvelle::command_line {

// The game folders the arguments named, the program's own folder and the
// installation the registry names (where the game is found without one).
std::vector<std::wstring> guardedFolders(platform::FileSystem& files, platform::Registry& registry,
                                         const std::vector<std::wstring>& named);

}  // namespace korvelle::command_line

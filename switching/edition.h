// Which game a folder holds. StarCraft: Remastered (1.18 and later) keeps its
// files elsewhere and in other forms; the classic files this tool writes would
// break it, so such a folder is never converted, restored or backed up.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace korvelle::switching {

enum class Edition { Classic, Remastered };

// folder ends with a backslash. Remastered when any of its markers is there
// (the launcher's .build.info, x86\StarCraft.exe, x86_64\StarCraft.exe, the
// Data\data store), whether or not a StarCraft.exe stands at the root; a
// plain Data folder (of maps) is no marker.
Edition editionOf(platform::FileSystem& files, const std::wstring& folder);

}  // namespace korvelle::switching

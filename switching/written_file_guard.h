// The files the command line writes besides the game's (its result, its log,
// a registry export) are never one of a game folder's guarded files, under
// any spelling: a short name, another drive letter, a link or a hard link
// leads to the same file, so names are compared by what they lead to.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace korvelle::switching {

// Whether target is, or would be once written, a guarded file of one of the
// game folders (full, any trailing backslash): a game file, a temporary, the
// lock, 备份 or anything in it (every file there, the list included), or the
// program itself (ownProgram, its full path; empty when unknown).
bool isGuardedWriteTarget(platform::FileSystem& files, const std::wstring& target,
                          const std::vector<std::wstring>& gameFolders,
                          const std::wstring& ownProgram);

}  // namespace korvelle::switching

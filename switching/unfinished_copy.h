// The mark of a second installation still being made: written in the new
// folder before anything else is made there and removed once the copy is
// done, it names the game folder copied and every name the copy makes. A
// copy cut off by a kill is then undone name by name by the next copy from
// the same game folder, and a start inside such a folder touches nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace korvelle::switching {

// Never the lock: the lock file goes with its holder, this one stays.
inline constexpr wchar_t kUnfinishedCopyMarker[] = L"korvelle-copy.unfinished";

struct UnfinishedCopy {
    std::wstring gameDir;  // the folder copied, as given, ending with a backslash
    // Relative to the new folder, in the order made (a folder before what it holds).
    std::vector<std::wstring> names;
};

std::vector<std::uint8_t> unfinishedCopyBytes(const UnfinishedCopy& copy);

// The mark in folder (ending with a backslash), when it holds one that reads.
std::optional<UnfinishedCopy> readUnfinishedCopy(platform::FileSystem& files,
                                                 const std::wstring& folder);

}  // namespace korvelle::switching

// The tool's range: a game file of 4 GiB or more is never copied, read or
// replaced, and every operation that would is refused at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "switching/file_replacement.h"

namespace korvelle::switching {

inline constexpr std::uint64_t kLargestGameFile = 0xFFFFFFFFull;

// The first of the five game files in gameDir (ends with a backslash) past
// kLargestGameFile, as a refusal (FileTooLarge, its name as listed and its
// size); ok() when there is none or the folder cannot be listed.
ReplaceOutcome tooLargeGameFile(platform::FileSystem& files, const std::wstring& gameDir);

}  // namespace korvelle::switching

// A catalogue the identification looks digests up in: per version index, the
// label and the MD5 text of that level's game executable.
#pragma once

#include <span>
#include <string_view>

#include "switching/level_table.h"

namespace korvelle::switching {

struct VersionEntry {
    std::wstring_view label;
    std::string_view digest;  // 32 lowercase hex characters
};

inline constexpr int kVersionCount = kLevelCount;

using VersionCatalogue = std::span<const VersionEntry>;

// The digests of the shipped game executables.
VersionCatalogue shippedCatalogue();

}  // namespace korvelle::switching

// The thirteen patch levels, in version-index order, each with the MD5 text of
// that level's game executable.
#pragma once

#include <span>
#include <string_view>

namespace korvelle::switching {

struct VersionEntry {
    std::wstring_view label;
    std::string_view digest;  // 32 lowercase hex characters
};

inline constexpr int kVersionCount = 13;

using VersionCatalogue = std::span<const VersionEntry>;

// The digests of the shipped game executables.
VersionCatalogue shippedCatalogue();

}  // namespace korvelle::switching

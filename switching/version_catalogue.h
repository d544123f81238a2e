// A catalogue the identification looks digests up in: per version index, the
// label, the MD5 text of that level's game executable and of all five of its
// payloads as this build carries them.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "switching/level_table.h"

namespace korvelle::switching {

struct VersionEntry {
    std::wstring_view label;
    std::string_view digest;  // 32 lowercase hex characters
    // By file number 1..5, the executable's equal to digest; empty where the
    // catalogue does not know them (the shipped digests alone).
    std::array<std::string_view, kGameFileCount> payloadDigests{};
};

inline constexpr int kVersionCount = kLevelCount;

using VersionCatalogue = std::span<const VersionEntry>;

// The digests of the shipped game executables, without those of the other
// payloads: they are known only to a build that carries the files.
VersionCatalogue shippedCatalogue();

}  // namespace korvelle::switching

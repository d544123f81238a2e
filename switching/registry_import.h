// Writing the game's registry entries for GameDir.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "switching/game_state.h"

namespace korvelle::switching {

struct RegistryImportOutcome {
    bool ok = true;
    std::wstring failedValueName;  // the row at which writing stopped
    platform::ErrorCode code = platform::error::kSuccess;
};

// Writes the game's values under HKEY_LOCAL_MACHINE for GameDir, in order;
// the first failed write ends it, and the values before it stay written.
RegistryImportOutcome writeRegistryEntries(platform::Registry& registry, const GameState& state);

// The values writeRegistryEntries writes, as regedit exports them ("Windows
// Registry Editor Version 5.00", CRLF lines). With separate32BitView the keys
// are named in HKLM\SOFTWARE\WOW6432Node, the 32-bit view the registry is
// written through on 64-bit Windows.
std::wstring registryFileText(const GameState& state, bool separate32BitView);

// That text as a .reg file holds it: UTF-16LE after its byte order mark.
std::vector<std::uint8_t> registryFileBytes(const std::wstring& text);

}  // namespace korvelle::switching

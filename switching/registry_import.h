// Writing the game's registry entries for GameDir.
#pragma once

#include <string>

#include "platform/registry.h"
#include "switching/game_state.h"

namespace korvelle::switching {

struct RegistryImportOutcome {
    bool ok = true;
    std::wstring failedValueName;  // the row at which writing stopped
    platform::ErrorCode code = platform::error::kSuccess;
};

RegistryImportOutcome refReg(platform::Registry& registry, const GameState& state);

}  // namespace korvelle::switching

// A second installation made from the game, and what making it would do. The
// game folder is only looked at: never locked, recovered or backed up.
#pragma once

#include <optional>
#include <string>

#include "operations/result.h"
#include "switching/game_session.h"
#include "switching/second_installation.h"

namespace korvelle::operations {

// Makes target a copy of the game in folder (given, else found) at
// versionIndex; into: the copy (its refusal), after: the new folder, which
// the session then looks at (a start after it starts the new game).
Result copyInto(switching::GameSession& session, const std::optional<std::wstring>& folder,
                const std::wstring& target, int versionIndex,
                const switching::CopyProgressSink& progress);
// What copyInto would make (copyPlan), and the refusal it would meet (into).
Result planCopyInto(switching::GameSession& session, const std::optional<std::wstring>& folder,
                    const std::wstring& target, int versionIndex);

}  // namespace korvelle::operations

// The scripts that only look: the game named, and what a conversion or a
// restore would do. A dry run takes no lock, runs no recovery and writes
// nothing.
#pragma once

#include <optional>
#include <string>

#include "operations/preamble.h"
#include "operations/result.h"
#include "switching/game_session.h"

namespace korvelle::operations {

// The game in its folder as opened, named; the exit code and reason say
// where it is not one level (after: the identification).
Result identify(switching::GameSession& session, const Opening& opening);
// What convert would do to the game in folder (given, else found), looked at
// only; withoutBackup: the answer the conversion would be given when the
// backup cannot be taken.
Result planConversion(switching::GameSession& session, const std::optional<std::wstring>& folder,
                      int versionIndex, bool withoutBackup);
// What restore would do, the same way; restoreUnchecked as restore's answer.
Result planRestore(switching::GameSession& session, const std::optional<std::wstring>& folder,
                   bool restoreUnchecked);

}  // namespace korvelle::operations

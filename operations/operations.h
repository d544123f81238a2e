// One script per operation: each runs its steps in order on the session and
// asks through answers. elevation: what runs the operation again as
// administrator after Yes to the retry. dialog: the file dialog offered while
// the game is not found (the window's); nullptr for a caller with none.
// opening: how the script comes to its folder (the window's is open already).
#pragma once

#include "operations/answers.h"
#include "operations/elevation_port.h"
#include "operations/preamble.h"
#include "operations/result.h"
#include "platform/dialogs.h"
#include "switching/game_session.h"

namespace korvelle::operations {

// Converts to the level of versionIndex (0..12), all or nothing, the
// first-time backup taken first.
Result convert(switching::GameSession& session, int versionIndex, Answers& answers,
               ElevationPort& elevation, platform::FileDialog* dialog, const Opening& opening = {});
// Puts the original files back from the backup, all or nothing.
Result restore(switching::GameSession& session, Answers& answers, ElevationPort& elevation,
               platform::FileDialog* dialog, const Opening& opening = {});
Result importRegistry(switching::GameSession& session, Answers& answers, ElevationPort& elevation,
                      platform::FileDialog* dialog, const Opening& opening = {});
Result startGame(switching::GameSession& session, Answers& answers, platform::FileDialog* dialog,
                 const Opening& opening = {});
Result openFolder(switching::GameSession& session);

}  // namespace korvelle::operations

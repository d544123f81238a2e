// One script per operation: each runs its steps in order on the session and
// asks through answers. elevation: what runs the operation again as
// administrator after Yes to the retry. dialog: the file dialog offered while
// the game is not found (the window's); nullptr for a caller with none.
#pragma once

#include "operations/answers.h"
#include "operations/elevation_port.h"
#include "operations/result.h"
#include "platform/dialogs.h"
#include "switching/game_session.h"

namespace korvelle::operations {

// The game in its folder, identified again.
Result identify(switching::GameSession& session);
// While the game is not found: the file dialog, and the chosen folder identified.
Result locate(switching::GameSession& session, platform::FileDialog& dialog);
// Converts to the level of versionIndex (0..12), all or nothing, the
// first-time backup taken first.
Result convert(switching::GameSession& session, int versionIndex, Answers& answers,
               ElevationPort& elevation, platform::FileDialog* dialog);
// Puts the original files back from the backup, all or nothing.
Result restore(switching::GameSession& session, Answers& answers, ElevationPort& elevation,
               platform::FileDialog* dialog);
Result importRegistry(switching::GameSession& session, Answers& answers, ElevationPort& elevation,
                      platform::FileDialog* dialog);
Result startGame(switching::GameSession& session, Answers& answers, platform::FileDialog* dialog);
Result openFolder(switching::GameSession& session);

}  // namespace korvelle::operations

// The steps every script takes before its work: the folder opened, and the
// refusals that come before any work (another copy holds the folder,
// Remastered, the game not found, and for a command the folder's own state).
#pragma once

#include <optional>
#include <string>

#include "operations/answers.h"
#include "operations/result.h"
#include "platform/dialogs.h"
#include "switching/file_replacement.h"
#include "switching/game_session.h"

namespace korvelle::operations {

// How a script comes to its folder.
struct Opening {
    enum class Way {
        // Opened already (the window's start, an earlier command): a start
        // left pending is finished, the file dialog offered while not found.
        AlreadyOpen,
        // A command's: the folder found as the window finds it, or the one
        // given, recovered and identified, the folder's lock waited for.
        Start,
        // Only looked at: no lock, no recovery, nothing written.
        Look,
    };
    Way way = Way::AlreadyOpen;
    std::optional<std::wstring> folder;  // Start, Look: given; else found
};

// What the work touches, which decides the refusals before it.
enum class Work {
    GameFiles,  // refused while another copy holds the folder, and in Remastered
    Registry,   // neither: another copy's work does not stand in its way
    StartGame,  // as Registry when already open; a command refuses Remastered
    // A copy made elsewhere: the game folder only read, so neither a backup
    // folder nor an unfinished copy stands in its way.
    SecondInstallation,
};

// True to go on with the work; false when result says why not. answers:
// told of progress (nullptr: nobody to tell); dialog: see operations.h.
bool preamble(switching::GameSession& session, const Opening& opening, Work work, Result& result,
              Answers* answers, platform::FileDialog* dialog);

// Refused with nothing changed, at stage, for refusal.
Result& refuse(Result& result, Stage stage, const switching::ReplaceOutcome& refusal);
// Done, refused with nothing changed, or an undo that could not finish.
void setReplaceResult(Result& result, const switching::ReplaceOutcome& outcome);

}  // namespace korvelle::operations

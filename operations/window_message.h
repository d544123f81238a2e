// What the window says after each script, in the texts library's words: the
// message box (its text and kind) and whether the display is refreshed before
// or after it. Portable, so the window's branches are tested natively.
#pragma once

#include <optional>
#include <string>

#include "texts/texts.h"
#include "operations/result.h"

namespace korvelle::operations {

enum class Operation { Identify, Locate, Convert, Restore, ImportRegistry, StartGame, OpenFolder };

enum class Tone { Plain, Warning, Error };

struct WindowMessage {
    std::wstring text;
    Tone tone = Tone::Plain;
};

struct WindowReport {
    std::optional<WindowMessage> message;  // nullopt: no box
    // The identification after the operation shown before the box (a
    // conversion) or after it (a restore); nothing to show without one.
    bool displayFirst = true;
};

// registryFailureShown: the registry's failure box came with the offer to
// retry as administrator already.
// A game's backup folder chosen in the file dialog is refused as it is
// chosen: backupFolderRefusal.
std::optional<WindowMessage> backupFolderRefusal(const switching::Identification& located,
                                                 const texts::Texts& words);

WindowReport windowReport(Operation operation, const Result& result, const texts::Texts& words,
                          bool registryFailureShown = false);

}  // namespace korvelle::operations

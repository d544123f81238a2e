// What the window says after each script: the message box (what it says, as
// text ids and values, and its kind) and whether the display is refreshed
// before or after it. Portable, so the window's branches are tested natively.
#pragma once

#include <optional>

#include "operations/result.h"
#include "texts/said.h"

namespace korvelle::window_words {

using operations::Operation;
using operations::Result;

enum class Tone { Plain, Warning, Error };

// A message box: what it says and its kind.
struct Box {
    texts::Message message;
    Tone tone = Tone::Plain;

    bool operator==(const Box&) const = default;
};

struct WindowReport {
    std::optional<Box> box;  // nullopt: no box
    // The identification after the operation shown before the box (a
    // conversion) or after it (a restore); nothing to show without one.
    bool displayFirst = true;
};

// A game's backup folder chosen in the file dialog is refused as it is
// chosen, naming the game's own folder.
std::optional<Box> backupFolderRefusal(const switching::Identification& located);

// The box a script's result calls for: the window's words for its outcome.
std::optional<Box> windowBox(Operation operation, const Result& result);

// registryFailureShown: the registry's failure box came with the offer to
// retry as administrator already.
WindowReport windowReport(Operation operation, const Result& result,
                          bool registryFailureShown = false);

}  // namespace korvelle::window_words

// Whether a command's outcome is shown in a message box: only when nobody
// could read its output (started from a shortcut, a menu or Explorer) and a
// user can see a box. The facts come from the Win32 side; the rule is here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "texts/said.h"
#include "texts/texts.h"
#include "window_words/window_box.h"

namespace korvelle::command_line {

// The box the window would show for an outcome: what it says and its kind.
struct OutcomeBox {
    // Each on lines of its own, one after another; one that says nothing is left out.
    std::vector<texts::Message> paragraphs;
    window_words::Tone tone = window_words::Tone::Plain;

    bool operator==(const OutcomeBox&) const = default;
};

// The box's words.
std::wstring boxText(const OutcomeBox& box, const texts::Texts& texts);

// Where the program's output could go, as the process found it at its start.
struct OutputFacts {
    bool consoleToAttach = false;  // a console of its own or its parent's
    bool standardOutput = false;   // a handle: a file, a pipe or a console
    bool standardError = false;
    std::uint32_t session = 1;  // 0: the services' session, where no user sees anything
    // The process's window station is the interactive one (WinSta0) and visible.
    bool visibleInteractiveStation = true;
};

// What the arguments asked for that makes a box unwanted.
struct OutputOptions {
    bool json = false;
    bool resultFile = false;
    bool resultPipe = false;  // the window's elevated copy, which starts without a console
    bool quiet = false;
};

bool showsOutcomeBox(const OutputFacts& facts, const OutputOptions& options);

}  // namespace korvelle::command_line

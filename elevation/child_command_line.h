// The command line of the elevated program: the same operation on the same
// game folder through the program's command line, its result in a file.
#pragma once

#include <string>
#include <string_view>

#include "elevation/elevation_offer.h"

namespace korvelle::elevation {

struct ElevatedRequest {
    ElevatedOperation operation = ElevatedOperation::Convert;
    std::wstring gameDir;   // as the game session holds it, with a trailing backslash
    int versionIndex = -1;  // Convert: the level to convert to
    std::wstring resultPipe;
    GivenAnswers answers = {};
    // The game folder's identity ("SERIAL:INDEX"); empty: not checked.
    std::wstring expectFolder = {};
};

// One argument written so that CommandLineToArgvW (and the C runtime's own
// parser) reads it back unchanged: quoted when it is empty or holds a blank or
// a quote, with the backslashes before a quote, and before the closing quote,
// doubled.
std::wstring quoteArgument(std::wstring_view argument);

// The parameters after the program's name, e.g.
//   --game "C:\Program Files\StarCraft\\" --result-pipe \\.\pipe\korvelle-0123…
//   --expect-folder 1234:5678 --to 1.16.1
std::wstring childParameters(const ElevatedRequest& request);

}  // namespace korvelle::elevation

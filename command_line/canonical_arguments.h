// The arguments in one spelling before anything reads them: Windows' own
// forms ("/to 1.14", "/to:1.14", "-Game C:\x") and any case become "--to=1.14"
// and "--game=C:\x", as robocopy, msiexec or winget take them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "option_names/option_names.h"

namespace korvelle::command_line {

// Options that take a value; the rest are flags.
inline constexpr std::array<std::string_view, 9> kValueOptions{option_names::kGame.utf8(),
                                                               option_names::kTo.utf8(),
                                                               "--result-file",
                                                               "--lang",
                                                               "--into",
                                                               option_names::kResultPipe.utf8(),
                                                               option_names::kExpectFolder.utf8(),
                                                               "--export-registry",
                                                               "--log"};

struct CanonicalArgument {
    std::wstring canonical;  // "--name", "--name=value", or a value as it was
    std::wstring typed;      // the argument it was made from, for the words of an error
};

// "/name", "-name" and "--name" in any case become "--name" (a lower-case
// ASCII name; "/?", "-?" and "-h" are "--help"), "/name:value" and
// "-name=value" become "--name=value". The argument after an option that
// takes a value and has none attached is always that value, taken as it is
// ("--name=value"). Anything else, a value included, stays as it was.
std::vector<CanonicalArgument> canonicalArguments(const std::vector<std::wstring>& typed);

}  // namespace korvelle::command_line

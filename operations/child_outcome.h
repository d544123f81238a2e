// The elevated copy's outcome as its result pipe carries it back to the
// window: the script's result as data (no words), read back into a Result
// that the window words as its own. Internal: both ends are this program;
// scripts read the public JSON instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "operations/exit_code.h"
#include "operations/result.h"

namespace korvelle::operations {

// A script's result.
std::string childOutcomeData(const Result& result);
// A run no script answered (refused before one, a usage error): its exit
// code and reason alone.
std::string childOutcomeData(ExitCode exitCode, std::optional<Reason> reason);

// What the copy wrote (data; empty when nothing) and the exit code its
// process ended with. result.child says whether the copy reported a script's
// outcome; anything unreadable counts as nothing reported.
Result readChildOutcome(std::string_view data, std::uint32_t exitCode);

}  // namespace korvelle::operations

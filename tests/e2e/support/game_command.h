// korvelle.exe run on one game folder, as most command-line tests run it, and the one
// JSON object a --json run prints.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/game_folder.h"

namespace korvelle::e2e {

// "--game <folder> " and the arguments, the folder quoted.
CommandRun runOnGame(const std::wstring& folder, const std::wstring& arguments);
CommandRun runOnGame(const GameFolder& game, const std::wstring& arguments);

// The run's standard output as one JSON object; a test failure, and an empty object,
// when it is none.
nlohmann::json jsonOutput(const CommandRun& run);

}  // namespace korvelle::e2e

/*
 * Puts the quoted game folder in front of a test's arguments, hands the line to runCommand, and
 * parses what a run printed.
 */
#include "tests/e2e/support/game_command.h"

#include <gtest/gtest.h>

namespace korvelle::e2e {

CommandRun runOnGame(const std::wstring& folder, const std::wstring& arguments) {
    return runCommand(L"--game " + quoteArgument(folder) + L" " + arguments);
}

CommandRun runOnGame(const GameFolder& game, const std::wstring& arguments) {
    return runOnGame(game.path(), arguments);
}

nlohmann::json jsonOutput(const CommandRun& run) {
    try {
        return nlohmann::json::parse(run.output);
    } catch (const nlohmann::json::exception& e) {
        // A non-fatal failure: the test goes on with an empty object, so its later checks still
        // run.
        ADD_FAILURE() << e.what() << " in: " << run.output << run.errors;
        return nlohmann::json::object();
    }
}

}  // namespace korvelle::e2e

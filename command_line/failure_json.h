// The JSON's "failure" object of a report: what a run that was not done
// stopped at, null when done.
#pragma once

#include <nlohmann/json.hpp>

#include "command_line/command_report.h"

namespace korvelle::command_line {

nlohmann::ordered_json failureJson(const CommandReport& report);

}  // namespace korvelle::command_line

// Runs one command of the command line on the game, as the window's buttons
// would, with no window and no file dialog, and reports what happened.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "app/command_line/command_arguments.h"
#include "app/command_line/command_report.h"
#include "app/command_line/command_texts.h"
#include "platform/error.h"
#include "platform/platform.h"
#include "switching/version_catalogue.h"

namespace korvelle::app::command_line {

struct CommandEnvironment {
    platform::Platform platform;
    switching::VersionCatalogue catalogue;
    const CommandLineTexts& texts;
    // The system's words for an error code.
    std::function<std::wstring(platform::ErrorCode)> errorText;
};

// Never throws: an exception becomes an unexpected-error report.
CommandReport runCommand(const CommandRequest& request, CommandEnvironment& environment);

}  // namespace korvelle::app::command_line

// Runs one command of the command line on the game session, with the same
// calls the window's buttons make, no window and no file dialog, and reports
// what happened.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "command_line/command_arguments.h"
#include "command_line/command_report.h"
#include "platform/platform.h"
#include "switching/second_installation.h"
#include "switching/version_catalogue.h"

namespace korvelle::command_line {

struct CommandEnvironment {
    platform::Platform platform;
    switching::VersionCatalogue catalogue;
    // Told after each file a --into copies; nothing when empty.
    switching::CopyProgressSink progress = {};
    // Writes the --export-registry file, which lies outside any locked game
    // folder, as the result file is written; empty: through platform.files.
    std::function<platform::ErrorCode(const std::wstring& path,
                                      const std::vector<std::uint8_t>& bytes)>
        writeExportFile = {};
    // What an exception's what() says; empty: read as UTF-8 (the runtime's
    // own texts may be in another code page, which only the caller can read).
    std::function<std::wstring(const char*)> exceptionText = {};
};

// Never throws: an exception becomes an unexpected-error report.
CommandReport runCommand(const CommandRequest& request, const CommandEnvironment& environment);

}  // namespace korvelle::command_line

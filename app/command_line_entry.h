// The program started with arguments: one command, no window.
#pragma once

#include "command_line/command_arguments.h"

namespace korvelle::app {

// Returns the process exit code.
int runCommandLine(const command_line::Arguments& arguments);

// The arguments are only "--lang zh-Hans|zh-Hant": chooses that script for the
// window and returns true; otherwise changes nothing and returns false.
bool chooseWindowScript(const command_line::Arguments& arguments);

}  // namespace korvelle::app

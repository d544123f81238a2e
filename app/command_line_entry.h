// The program started with arguments: one command, no window.
#pragma once

namespace korvelle::app {

// arguments[0] is the program itself. Returns the process exit code.
int runCommandLine(int count, wchar_t** arguments);

// The arguments are only "--lang zh-Hans|zh-Hant": chooses that script for the
// window and returns true; otherwise changes nothing and returns false.
bool chooseWindowScript(int count, wchar_t** arguments);

}  // namespace korvelle::app

// The full path of the running program's own executable.
#pragma once

#include <string>

namespace korvelle::platform::win32 {

// GetModuleFileNameW for the program itself; empty when it fails.
std::wstring ownProgramPath();

}  // namespace korvelle::platform::win32

// Turning narrow exception texts into the UTF-16 the window shows.
#pragma once

#include <string>

namespace korvelle::app {

// Our own messages are UTF-8; a text that is not valid UTF-8 came from the
// system or the runtime in the ANSI code page.
std::wstring fromExceptionText(const char* text);

}  // namespace korvelle::app

// The one place a Windows error code becomes text for the user.
#pragma once

#include <string>

#include "platform/error.h"

namespace korvelle::platform::win32 {

// The system's message for a Win32 error code or an HRESULT, in Simplified
// Chinese when the system has it, else in its default language, without the
// trailing line break; a text with the number when the system has none.
std::wstring formatWindowsError(ErrorCode code);

}  // namespace korvelle::platform::win32

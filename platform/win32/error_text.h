// The one place a Windows error code becomes text for the user.
#pragma once

#include <cstdint>
#include <string>

#include "platform/error.h"

namespace korvelle::platform::win32 {

// The LANGIDs of the program's two scripts.
inline constexpr std::uint16_t kSimplifiedChineseLanguage = 0x0804;
inline constexpr std::uint16_t kTraditionalChineseLanguage = 0x0404;

// The system's message for a Win32 error code or an HRESULT, in the preferred
// language (Simplified Chinese unless told) when the system has it, else in its
// default language, without the trailing line break; empty when the system
// has none (the texts table words the number then).
std::wstring formatWindowsError(ErrorCode code,
                                std::uint16_t preferredLanguage = kSimplifiedChineseLanguage);

}  // namespace korvelle::platform::win32

// Shared by the in-memory fakes' fault injection.
#pragma once

#include "platform/error.h"

namespace korvelle::platform::memory {

// A `times` argument: the fault never wears off.
inline constexpr int kEveryTime = -1;

// Windows codes these fakes produce that the portable code has no name for.
namespace windows_error {
inline constexpr ErrorCode kInvalidFunction = 1;  // a volume without hard links
inline constexpr ErrorCode kNotSameDevice = 17;   // a hard link to another volume
inline constexpr ErrorCode kInvalidName = 123;    // a file path ending in '\'
inline constexpr ErrorCode kDirectory = 267;      // a working folder that does not exist
inline constexpr ErrorCode kFileInvalid = error::kFileInvalid;  // mapping an empty file
inline constexpr ErrorCode kUserMappedFile = 1224;              // writing a file with a live view
}  // namespace windows_error

}  // namespace korvelle::platform::memory

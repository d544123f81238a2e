// A shortcut file in a shell folder the program holds no lock on: written
// only where its own name is a plain file or nothing, never through a link.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/error.h"

namespace korvelle::platform::win32 {

// True when a file or a link of any kind (one leading nowhere too) has this
// name; what a link leads to is never looked at. A plain folder is no file.
bool shortcutNameTaken(const std::wstring& path);

// Creates or replaces the file at path with bytes when the name is itself a
// file with one name, or free: a reparse point, a second name of a file, or
// a name whose final path is not its folder's final path followed by the
// name is left alone (error::kLinkRefused). The folder itself may be a link.
ErrorCode writeShortcutFile(const std::wstring& path, std::span<const std::uint8_t> bytes);

}  // namespace korvelle::platform::win32

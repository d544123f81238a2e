// Unit Pub: the two shell routines behind the site offer.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "platform/error.h"

namespace korvelle::shell {

// Replaces path with the special folder's path (by CSIDL); leaves it as it was
// when the folder cannot be resolved.
void GetSpecialFolder(platform::Desktop& desktop, int csidl, std::wstring& path);

// Writes a shell shortcut file. error::kShortcutNotSaved when only the file
// could not be written; any other error means there was no link object.
platform::ErrorCode CreateShortcut(platform::Desktop& desktop, const std::wstring& target,
                                   const std::wstring& arguments, const std::wstring& shortcutFile,
                                   const std::wstring& description, const std::wstring& workingDir);

}  // namespace korvelle::shell

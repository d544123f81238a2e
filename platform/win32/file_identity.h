// What a path leads to, links followed: its volume's serial number and its
// file index, the same for every name of one file or folder.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace korvelle::platform::win32 {

Result<FileIdentity> identityOfPath(const std::wstring& path);

}  // namespace korvelle::platform::win32

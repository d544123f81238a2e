// A path as the command line reads it. The "\\?\" form of a drive or network
// path names what the plain path names, so its prefix is taken off once,
// here; a "\\?\" path the system would read otherwise without the prefix,
// and a device path, name no folder or file of the kind the tool works on.
#pragma once

#include <string>
#include <variant>

namespace korvelle::command_line {

enum class PathRefusal {
    // "\\.\…", "\\?\GLOBALROOT\…", "\\?\Volume{…}\…" and the like.
    DevicePath,
    // "\\?\C:\a.\b", "\\?\C:\a\..\b", a '/': Windows takes such a name as it
    // stands only with the prefix, so the plain path would be another one.
    LongPathNotNormalised,
};

// "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share\x" -> "\\server\share\x";
// any other path as it is.
std::variant<std::wstring, PathRefusal> readPathArgument(const std::wstring& value);

}  // namespace korvelle::command_line

// Path and name text as Windows compares it: separators normalised, ASCII
// letters folded for comparison, every other character kept as it is.
#pragma once

#include <string>
#include <string_view>

namespace korvelle::platform::memory {

// "x" and "X" compare equal; non-ASCII text ("备份") is left alone, which is
// enough for the names this program deals with.
std::wstring foldCase(std::wstring_view text);
bool containsFolded(std::wstring_view text, std::wstring_view part);

// A path reduced to one spelling: '/' read as '\', runs of separators
// collapsed, "." and ".." resolved, no trailing separator except after a
// drive ("C:\" becomes "C:"). Relative paths are taken from baseDirectory,
// as Windows takes them from the current directory.
struct NormalPath {
    std::wstring text;       // keeps the caller's case
    bool trailingSeparator;  // "C:\dir\" may only name a directory
};
NormalPath normalisePath(std::wstring_view path, std::wstring_view baseDirectory);

// "C:\a\b" -> "C:\a"; a root ("C:", "\\server") has no parent: empty.
std::wstring parentPath(const std::wstring& normalPath);
// "C:\a\b" -> "b".
std::wstring leafName(const std::wstring& normalPath);

}  // namespace korvelle::platform::memory

// A folder path shortened to fit a width, for a one-line display: the root (the
// drive, or \\server\share\) and the folder's own name stay, and the folders
// between give way to "...". Only what is drawn changes: the path itself is
// kept whole wherever it is used.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvelle::texts {

// Width of a text in the display's units (pixels of the font it is drawn in).
using TextWidth = std::function<int(std::wstring_view)>;

// The path as it fits in `width`. When even the root, "..." and the folder's own
// name do not fit, that shortest form is returned and the display clips it.
std::wstring shortenPath(std::wstring_view path, int width, const TextWidth& widthOf);

}  // namespace korvelle::texts

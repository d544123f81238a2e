// UTF-8 as the result file holds its texts, to the program's UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace korvelle::elevation {

// A malformed sequence becomes U+FFFD.
std::wstring fromUtf8(std::string_view text);

}  // namespace korvelle::elevation

// UTF-16 <-> UTF-8 for messages: Windows texts are UTF-16, GoogleTest prints UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace korvelle::e2e {

std::string toUtf8(std::wstring_view text);
std::wstring toWide(std::string_view utf8);

}  // namespace korvelle::e2e

// UTF-16 (the program's own text) and UTF-8 (the argument parser's, JSON's and
// a redirected output's) of the same text: the program's one converter
// between the two.
#pragma once

#include <string>
#include <string_view>

namespace korvelle::utf8 {

// An unpaired surrogate becomes U+FFFD. Where wchar_t is 32 bits wide a unit
// above U+FFFF is taken as the code point it holds.
std::string toUtf8(std::wstring_view text);

// Invalid or truncated sequences become U+FFFD; code points above U+FFFF
// become surrogate pairs, as Windows holds them.
std::wstring fromUtf8(std::string_view text);

// The text is UTF-8 throughout: fromUtf8 would replace nothing.
bool isUtf8(std::string_view text);

}  // namespace korvelle::utf8

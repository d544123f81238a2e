// GoogleTest prints wide strings as escapes (L"\x8F6C\x6362"), which hides the Chinese
// of a failed comparison. Included first in every test source (see tests/CMakeLists.txt
// and tests/e2e/support/CMakeLists.txt), this prints them as readable UTF-8 instead.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace korvelle::testing_support {

// UTF-8 of UTF-16 (Windows) or UTF-32 (Linux) text; an unpaired surrogate becomes U+FFFD.
inline std::string wideToUtf8(std::wstring_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) +
                       (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                ++i;
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
        }
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// L"…" with the text in UTF-8; quotes, backslashes and control characters escaped.
inline void printWide(std::wstring_view text, std::ostream* os) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string quoted = "L\"";
    for (char c : wideToUtf8(text)) {
        unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    quoted += "\\x";
                    quoted += kHex[byte >> 4];
                    quoted += kHex[byte & 0xF];
                } else {
                    quoted += c;
                }
        }
    }
    quoted += '"';
    *os << quoted;
}

}  // namespace korvelle::testing_support

// GoogleTest's own customisation point for a type it already prints: PrintTo overloads in
// namespace std would be ambiguous with its own, so its printer is specialised.
namespace testing::internal {

template <>
class UniversalPrinter<std::wstring> {
public:
    static void Print(const std::wstring& value, std::ostream* os) {
        korvelle::testing_support::printWide(value, os);
    }
};

template <>
class UniversalPrinter<std::wstring_view> {
public:
    static void Print(std::wstring_view value, std::ostream* os) {
        korvelle::testing_support::printWide(value, os);
    }
};

}  // namespace testing::internal

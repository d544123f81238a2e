/*
 * Converts between UTF-16 and UTF-8 in two passes each way, the first asking the system for the
 * length and the second filling a string of that size.
 */
#include "tests/e2e/support/text.h"

#include <windows.h>

namespace korvelle::e2e {

std::string toUtf8(std::wstring_view text) {
    // The Windows conversion functions treat a length of 0 as an error, so empty text never
    // reaches them.
    if (text.empty()) return {};
    // With an explicit input length no terminator is counted, so the size is exactly that of the
    // text: one "é" gives 2.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring toWide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(),
                        size);
    return result;
}

}  // namespace korvelle::e2e

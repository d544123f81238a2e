#include "elevation/utf8.h"

#include <cstdint>

namespace korvelle::elevation {

std::wstring fromUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::wstring result;
    result.reserve(text.size());
    auto append = [&result](char32_t c) {
        if (c >= 0x10000 && sizeof(wchar_t) == 2) {
            c -= 0x10000;
            result += static_cast<wchar_t>(0xD800 + (c >> 10));
            result += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            result += static_cast<wchar_t>(c);
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            append(kReplacement);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(length) > text.size()) {
            append(kReplacement);
            break;
        }
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (!valid || overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            append(kReplacement);
            ++i;
            continue;
        }
        append(c);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

}  // namespace korvelle::elevation

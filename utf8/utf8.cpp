/*
 * Converts text between wide strings and UTF-8. Encoding joins surrogate pairs into code points
 * before writing bytes; decoding and validation share one loop, so both apply the same rules for a
 * well-formed sequence. Conversions never fail on bad input: they substitute U+FFFD and carry on,
 * while validation stops at the first bad sequence. No state outlives a call.
 */
#include "utf8/utf8.h"

#include <cstdint>

namespace korvelle::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Checks nothing itself: the caller must already have replaced surrogates and values above
// 0x10FFFF. U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string toUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = static_cast<char32_t>(text[i]);
        // The bounds test comes before the look-ahead, so a high surrogate ending the text falls
        // through to the replacement branch.
        if (isHighSurrogate(unit) && i + 1 < text.size() &&
            isLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
            char32_t low = static_cast<char32_t>(text[++i]);
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit) || unit > 0x10FFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

namespace {

// Decodes into out (when given); false at the first invalid sequence when
// strict, else that sequence's lead byte becomes U+FFFD.
bool decode(std::string_view text, std::wstring* out, bool strict) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        size_t length = 0;
        char32_t point = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1, point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, minimum = 0x10000;
        }
        // Length 0 marks a byte that cannot lead, 80 to BF or F8 to FF. The size test must precede
        // the loop, which reads up to length - 1 bytes ahead.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                point = (point << 6) | (next & 0x3F);
            }
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
        if (valid && (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)))
            valid = false;
        if (!valid) {
            if (strict) return false;
            // Skip the lead byte alone and resynchronise on the next one.
            if (out) *out += static_cast<wchar_t>(kReplacement);
            // E2 82 41 therefore yields two U+FFFD, for E2 and then the stray 82, and keeps the
            // 'A'.
            ++i;
            continue;
        }
        i += length;
        if (!out) continue;
        if (point >= 0x10000) {
            point -= 0x10000;
            *out += static_cast<wchar_t>(0xD800 + (point >> 10));
            *out += static_cast<wchar_t>(0xDC00 + (point & 0x3FF));
        } else {
            *out += static_cast<wchar_t>(point);
        }
    }
    return true;
}

}  // namespace

std::wstring fromUtf8(std::string_view text) {
    std::wstring out;
    // Enough for the whole result, as no byte yields more than one unit: four bytes make at most a
    // pair.
    out.reserve(text.size());
    decode(text, &out, false);
    return out;
}

// Empty text passes, since the loop never runs.
bool isUtf8(std::string_view text) { return decode(text, nullptr, true); }

}  // namespace korvelle::utf8

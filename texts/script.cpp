#include "texts/script.h"

#include <algorithm>
#include <cctype>

namespace korvelle::texts {
namespace {

// The parts of a language identifier, as winnt.h's PRIMARYLANGID and SUBLANGID
// take it apart.
constexpr std::uint16_t kPrimaryMask = 0x03FF;
constexpr int kSublanguageShift = 10;
constexpr std::uint16_t kLangChinese = 0x04;

constexpr std::uint16_t kSublangTaiwan = 0x01;           // zh-TW, 0x0404
constexpr std::uint16_t kSublangHongKong = 0x03;         // zh-HK, 0x0C04
constexpr std::uint16_t kSublangMacao = 0x05;            // zh-MO, 0x1404
constexpr std::uint16_t kSublangTraditionalOnly = 0x1F;  // zh-Hant, 0x7C04

constexpr std::uint8_t kGb2312Charset = 134;       // GB2312_CHARSET
constexpr std::uint8_t kChineseBig5Charset = 136;  // CHINESEBIG5_CHARSET

// "MS Sans Serif" has no Chinese glyphs: the character set makes the font
// mapper take the system's Simplified face for them, as the program always
// has. The Traditional table names its face outright: 新細明體 (PMingLiU) is
// the face of Traditional Chinese Windows at these small sizes.
constexpr ScriptStyle kSimplifiedStyle{L"MS Sans Serif", L"宋体", kGb2312Charset, 0x0804};
constexpr ScriptStyle kTraditionalStyle{L"新細明體", L"新細明體", kChineseBig5Charset, 0x0404};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

Script scriptForUiLanguage(std::uint16_t uiLanguage) {
    if ((uiLanguage & kPrimaryMask) != kLangChinese) return Script::Simplified;
    switch (uiLanguage >> kSublanguageShift) {
        case kSublangTaiwan:
        case kSublangHongKong:
        case kSublangMacao:
        case kSublangTraditionalOnly:
            return Script::Traditional;
        default:
            // zh-CN, zh-SG, the script-only zh-Hans (0x0004) and any other.
            return Script::Simplified;
    }
}

std::optional<Script> scriptForTag(std::string_view tag) {
    if (equalIgnoringCase(tag, "zh-Hans")) return Script::Simplified;
    if (equalIgnoringCase(tag, "zh-Hant")) return Script::Traditional;
    return std::nullopt;
}

std::string_view tagFor(Script script) {
    return script == Script::Traditional ? "zh-Hant" : "zh-Hans";
}

const Language& languageFor(Script script) {
    return script == Script::Traditional ? traditionalChinese() : simplifiedChinese();
}

const ScriptStyle& styleFor(Script script) {
    return script == Script::Traditional ? kTraditionalStyle : kSimplifiedStyle;
}

}  // namespace korvelle::texts

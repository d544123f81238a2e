#include "app/texts/texts_language.h"

#include <algorithm>
#include <cctype>

namespace korvelle::texts {
namespace {

// The parts of a language identifier, as winnt.h's PRIMARYLANGID and SUBLANGID
// take it apart (the values are Windows' own, written out to stay portable).
constexpr std::uint16_t kPrimaryMask = 0x03FF;
constexpr int kSublanguageShift = 10;
constexpr std::uint16_t kLangChinese = 0x04;

constexpr std::uint16_t kSublangTaiwan = 0x01;              // zh-TW, 0x0404
constexpr std::uint16_t kSublangHongKong = 0x03;            // zh-HK, 0x0C04
constexpr std::uint16_t kSublangMacao = 0x05;               // zh-MO, 0x1404
constexpr std::uint16_t kSublangTraditionalNeutral = 0x1F;  // zh-Hant, 0x7C04

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

TextsLanguage textsLanguageForUiLanguage(std::uint16_t uiLanguage) {
    if ((uiLanguage & kPrimaryMask) != kLangChinese) return TextsLanguage::SimplifiedChinese;
    switch (uiLanguage >> kSublanguageShift) {
        case kSublangTaiwan:
        case kSublangHongKong:
        case kSublangMacao:
        case kSublangTraditionalNeutral:
            return TextsLanguage::TraditionalChinese;
        default:
            // zh-CN, zh-SG, the script-neutral zh-Hans (0x0004) and any other.
            return TextsLanguage::SimplifiedChinese;
    }
}

std::optional<TextsLanguage> textsLanguageForTag(std::string_view tag) {
    if (equalIgnoringCase(tag, "zh-Hans")) return TextsLanguage::SimplifiedChinese;
    if (equalIgnoringCase(tag, "zh-Hant")) return TextsLanguage::TraditionalChinese;
    return std::nullopt;
}

}  // namespace korvelle::texts

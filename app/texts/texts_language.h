// Which texts table the program speaks: Simplified Chinese unless the user's UI
// language is a Traditional Chinese one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvelle::texts {

enum class TextsLanguage {
    SimplifiedChinese,
    TraditionalChinese,
};

// uiLanguage is a Windows language identifier (GetUserDefaultUILanguage): the
// primary language in the low 10 bits, the sublanguage in the high 6.
// Chinese (Taiwan), (Hong Kong SAR), (Macao SAR) and the script-neutral
// Traditional Chinese get Traditional; every other language keeps Simplified.
TextsLanguage textsLanguageForUiLanguage(std::uint16_t uiLanguage);

// "zh-Hans" or "zh-Hant", in any letter case, as a script or a user names it;
// nothing for any other tag.
std::optional<TextsLanguage> textsLanguageForTag(std::string_view tag);

}  // namespace korvelle::texts

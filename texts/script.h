// Which of the two Chinese scripts the program speaks, and what follows from it:
// the table of texts, the faces and character set of the window's fonts, and
// the language of the system's error texts. Simplified Chinese unless the
// user's UI language is a Traditional Chinese one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "texts/language.h"

namespace korvelle::texts {

enum class Script {
    Simplified,
    Traditional,
};

// uiLanguage is a Windows language identifier (GetUserDefaultUILanguage): the
// primary language in the low 10 bits, the sublanguage in the high 6.
// Chinese (Taiwan), (Hong Kong SAR), (Macao SAR) and the script-only
// Traditional Chinese get Traditional; every other language keeps Simplified.
Script scriptForUiLanguage(std::uint16_t uiLanguage);

// "zh-Hans" or "zh-Hant", in any letter case; nothing for any other tag.
std::optional<Script> scriptForTag(std::string_view tag);
// The tag that names the script: "zh-Hans" or "zh-Hant".
std::string_view tagFor(Script script);

// The table of texts in the script.
const Language& languageFor(Script script);

// What the window's fonts ask for and which system texts come first. The
// values are Windows' own, written out to stay portable.
struct ScriptStyle {
    const wchar_t* formFace;           // labels and buttons
    const wchar_t* noticeFace;         // the notice in the group box
    std::uint8_t charset;              // LOGFONT lfCharSet
    std::uint16_t systemTextLanguage;  // the LANGID asked of FormatMessage first
};

const ScriptStyle& styleFor(Script script);

}  // namespace korvelle::texts

/*
 * Checks which Chinese script is picked from a Windows language id or from a text tag, and what
 * goes with each script. The first two tests walk tables of rows, so a new case is one more row.
 * They pin two different fallbacks: an id that matches nothing gives Simplified, while a tag that
 * matches nothing gives nullopt. The last test ties each script to its table, fonts, charset and
 * system text language.
 */
#include "texts/script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvelle::texts {
namespace {

// The low ten bits of an id are the primary language, the six above them the sublanguage. 0x0C04
// is Chinese (4) with sublanguage 3 and so Traditional; 0x0C0A has the same sublanguage under
// primary 0x0A and must stay Simplified.
TEST(Script, TheUiLanguageChoosesTheTable) {
    const struct {
        std::uint16_t uiLanguage;
        const char* name;
        Script expected;
    } rows[] = {
        {0x0404, "zh-TW", Script::Traditional},
        {0x0C04, "zh-HK", Script::Traditional},
        {0x1404, "zh-MO", Script::Traditional},
        {0x7C04, "zh-Hant (script only)", Script::Traditional},
        {0x0804, "zh-CN", Script::Simplified},
        {0x1004, "zh-SG", Script::Simplified},
        {0x0004, "zh-Hans (script only)", Script::Simplified},
        // Chinese with a sublanguage Windows does not define.
        {0x1804, "Chinese, sublanguage 6", Script::Simplified},
        {0xFC04, "Chinese, every sublanguage bit set", Script::Simplified},
        {0x0409, "en-US", Script::Simplified},
        {0x0411, "ja-JP", Script::Simplified},
        {0x0412, "ko-KR", Script::Simplified},
        {0x0000, "neutral", Script::Simplified},
        // Taiwan's and Hong Kong's sublanguage numbers under another primary language.
        {0x0401, "ar-SA", Script::Simplified},
        {0x0C0A, "es-ES", Script::Simplified},
        // Chinese's primary number in the sublanguage bits.
        {0x1009, "en-CA", Script::Simplified},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(scriptForUiLanguage(row.uiLanguage), row.expected)
            << row.name << " (0x" << std::hex << row.uiLanguage << ")";
    }
}

TEST(Script, TagsNameTheScriptInAnyLetterCase) {
    const struct {
        std::string_view tag;
        std::optional<Script> expected;
    } rows[] = {
        {"zh-Hans", Script::Simplified},
        {"zh-Hant", Script::Traditional},
        {"ZH-HANT", Script::Traditional},
        {"zh-hans", Script::Simplified},
        {"", std::nullopt},
        {"zh", std::nullopt},
        {"zh-TW", std::nullopt},
        {"zh_Hant", std::nullopt},
        {"zh-Hant ", std::nullopt},
        {"zh-Hantx", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(scriptForTag(row.tag), row.expected) << "'" << row.tag << "'";
    }
    // What tagFor writes must read back as the same script, so a spelling changed on one side only
    // fails here.
    for (Script script : {Script::Simplified, Script::Traditional}) {
        EXPECT_EQ(scriptForTag(tagFor(script)), script) << tagFor(script);
    }
}

// The table, the fonts and the system texts go together.
TEST(Script, EachScriptHasItsTableFontsAndSystemTexts) {
    // Addresses are compared: an equal copy of the table would not pass.
    EXPECT_EQ(&languageFor(Script::Simplified), &simplifiedChinese());
    EXPECT_EQ(&languageFor(Script::Traditional), &traditionalChinese());

    const ScriptStyle& simplified = styleFor(Script::Simplified);
    // The wstring_view makes this compare characters; two plain wide pointers would compare by
    // address.
    EXPECT_EQ(std::wstring_view(simplified.formFace), L"MS Sans Serif");
    EXPECT_EQ(std::wstring_view(simplified.noticeFace), L"宋体");
    EXPECT_EQ(simplified.charset, 134);  // GB2312_CHARSET
    EXPECT_EQ(simplified.systemTextLanguage, 0x0804);

    const ScriptStyle& traditional = styleFor(Script::Traditional);
    EXPECT_EQ(std::wstring_view(traditional.formFace), L"新細明體");
    EXPECT_EQ(std::wstring_view(traditional.noticeFace), L"新細明體");
    EXPECT_EQ(traditional.charset, 136);  // CHINESEBIG5_CHARSET
    EXPECT_EQ(traditional.systemTextLanguage, 0x0404);
}

}  // namespace
}  // namespace korvelle::texts

/*
 * Checks how the language of the texts follows from a Windows language id or from a tag. An id
 * always leads to a language, with Simplified Chinese for whatever is not known as Traditional; a
 * tag that does not match gives nullopt instead.
 */
#include "app/texts/texts_language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvelle::texts {
namespace {

struct UiLanguageRow {
    std::uint16_t uiLanguage;
    const char* name;
    TextsLanguage expected;
};

constexpr TextsLanguage kSimplified = TextsLanguage::SimplifiedChinese;
constexpr TextsLanguage kTraditional = TextsLanguage::TraditionalChinese;

// Both parts of an id count. 0x0404 and 0x0403 share sublanguage 1, but only the first has Chinese
// (4) as its primary language. All six sublanguage bits count as well: 0xFC04 is sublanguage 63,
// and without its top bit it would be 0x7C04, which is Traditional.
TEST(TextsLanguageTest, UiLanguageChoosesTheTable) {
    const UiLanguageRow rows[] = {
        {0x0404, "zh-TW", kTraditional},
        {0x0C04, "zh-HK", kTraditional},
        {0x1404, "zh-MO", kTraditional},
        {0x7C04, "zh-Hant (script only)", kTraditional},
        {0x0804, "zh-CN", kSimplified},
        {0x1004, "zh-SG", kSimplified},
        {0x0004, "zh-Hans (script only)", kSimplified},
        // Chinese with a sublanguage Windows does not define.
        {0x1804, "Chinese, sublanguage 6", kSimplified},
        {0x0409, "en-US", kSimplified},
        {0x0411, "ja-JP", kSimplified},
        {0x0412, "ko-KR", kSimplified},
        {0x0000, "neutral", kSimplified},
        // Taiwan's sublanguage number under another primary language is not Taiwan.
        {0x0401, "ar-SA", kSimplified},
        {0x0C0A, "es-ES", kSimplified},
        {0x0403, "ca-ES (primary 3, sublanguage 1)", kSimplified},
        {0xFC04, "all sublanguage bits set", kSimplified},
    };
    for (const UiLanguageRow& row : rows) {
        EXPECT_EQ(textsLanguageForUiLanguage(row.uiLanguage), row.expected)
            << row.name << " (0x" << std::hex << row.uiLanguage << ")";
    }
}

// Only letter case is free. The whole tag has to match, so an underscore, a trailing space or one
// letter more gives nullopt.
TEST(TextsLanguageTest, TagsNameTheScriptInAnyCase) {
    const struct {
        std::string_view tag;
        std::optional<TextsLanguage> expected;
    } rows[] = {
        {"zh-Hans", kSimplified},   {"zh-Hant", kTraditional}, {"ZH-HANT", kTraditional},
        {"zh-hans", kSimplified},   {"", std::nullopt},        {"zh", std::nullopt},
        {"zh-TW", std::nullopt},    {"zh_Hant", std::nullopt}, {"zh-Hant ", std::nullopt},
        {"zh-Hantx", std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(textsLanguageForTag(row.tag), row.expected) << "'" << row.tag << "'";
    }
}

}  // namespace
}  // namespace korvelle::texts

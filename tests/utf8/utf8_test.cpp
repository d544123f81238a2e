#include "utf8/utf8.h"

#include <gtest/gtest.h>

namespace korvelle::utf8 {
namespace {

// U+1F600 as Windows holds it: a surrogate pair.
const std::wstring kEmojiUtf16{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};

TEST(Utf8Test, RoundTripsChineseAndSupplementaryCharacters) {
    const std::wstring text = L"C:\\游戏\\备份 " + kEmojiUtf16;
    const std::string utf8 =
        "C:\\\xE6\xB8\xB8\xE6\x88\x8F\\\xE5\xA4\x87\xE4\xBB\xBD \xF0\x9F\x98\x80";
    EXPECT_EQ(toUtf8(text), utf8);
    EXPECT_EQ(fromUtf8(utf8), text);
}

TEST(Utf8Test, BrokenInputBecomesReplacementCharacters) {
    const std::wstring replacement(1, static_cast<wchar_t>(0xFFFD));
    // A lone surrogate from a broken file name.
    EXPECT_EQ(toUtf8(std::wstring(1, static_cast<wchar_t>(0xD800)) + L"a"),
              "\xEF\xBF\xBD"
              "a");
    // Truncated sequence, stray continuation byte, overlong form, encoded surrogate.
    EXPECT_EQ(fromUtf8("\xE6\xB8"), replacement + replacement);
    EXPECT_EQ(fromUtf8("\x80"
                       "a"),
              replacement + L"a");
    EXPECT_EQ(fromUtf8("\xC0\xAF"), replacement + replacement);
    EXPECT_EQ(fromUtf8("\xED\xA0\x80"), replacement + replacement + replacement);
}

// What an exception's text is read as: UTF-8, or else the ANSI code page.
TEST(Utf8Test, IsUtf8OnlyWhereNothingWouldBeReplaced) {
    EXPECT_TRUE(isUtf8(""));
    EXPECT_TRUE(isUtf8("std::bad_alloc"));
    EXPECT_TRUE(isUtf8("\xE6\xB8\xB8 \xF0\x9F\x98\x80"));
    // GBK's "游戏", a truncated sequence, an encoded surrogate, an overlong form.
    for (const char* broken : {"\xD3\xCE\xCF\xB7", "\xE6\xB8", "\xED\xA0\x80", "\xC0\xAF"})
        EXPECT_FALSE(isUtf8(broken)) << broken;
}

}  // namespace
}  // namespace korvelle::utf8

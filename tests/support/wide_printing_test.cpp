// Wide strings in failure messages read as the text they hold.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(WidePrinting, PrintsChineseAsUtf8InEveryFormGoogleTestMeets) {
    const std::wstring text = L"转换为 1.13e";
    const std::string expected = "L\"转换为 1.13e\"";
    EXPECT_EQ(testing::PrintToString(text), expected);
    EXPECT_EQ(testing::PrintToString(std::wstring_view(text)), expected);
    EXPECT_EQ(testing::PrintToString(text.c_str()), expected);
    // A failed comparison shows both sides that way.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(text, std::wstring(L"还原最初版本")), "L\"还原最初版本\"");
}

TEST(WidePrinting, EscapesWhatWouldBreakTheLine) {
    EXPECT_EQ(testing::PrintToString(std::wstring(L"a\"b\\c\r\nd\x01")),
              "L\"a\\\"b\\\\c\\r\\nd\\x01\"");
    // Outside the basic plane: a surrogate pair on Windows, one unit on Linux.
    EXPECT_EQ(testing::PrintToString(std::wstring(L"\U0001F600")), "L\"\xF0\x9F\x98\x80\"");
}

}  // namespace

// A long folder path keeps its root and its own name and loses the middle; a path that
// fits stays whole. Widths in characters, or two units for a Chinese character as a
// proportional font measures it.
#include "texts/path_ellipsis.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/wide_printing.h"

namespace korvelle::texts {
namespace {

int charactersWide(std::wstring_view text) { return static_cast<int>(text.size()); }

int chineseTwiceAsWide(std::wstring_view text) {
    int width = 0;
    for (wchar_t c : text) width += c >= 0x2E80 ? 2 : 1;
    return width;
}

struct PathCase {
    const wchar_t* path;
    int width;
    const wchar_t* shown;
};

TEST(ShortenPath, KeepsTheRootAndTheFolderNameAndShortensTheMiddle) {
    const PathCase cases[] = {
        // Fits: unchanged, up to the last character.
        {L"C:\\Games\\StarCraft\\", 19, L"C:\\Games\\StarCraft\\"},
        {L"C:\\Games\\StarCraft\\", 100, L"C:\\Games\\StarCraft\\"},
        // One short: the middle gives way as far as needed.
        {L"C:\\Games\\StarCraft\\", 18, L"C:\\G...\\StarCraft\\"},
        {L"C:\\Program Files\\Blizzard\\StarCraft\\", 24, L"C:\\Program...\\StarCraft\\"},
        {L"C:\\Program Files\\Blizzard\\StarCraft\\", 16, L"C:\\...\\StarCraft\\"},
        // Too narrow even for that: the shortest form, for the display to clip.
        {L"C:\\Program Files\\Blizzard\\StarCraft\\", 10, L"C:\\...\\StarCraft\\"},
        // A network share keeps server and share.
        {L"\\\\server\\games\\old\\patches\\StarCraft\\", 32,
         L"\\\\server\\games\\old...\\StarCraft\\"},
        // Without the trailing backslash the last name stays all the same.
        {L"D:\\a\\b\\c\\d\\e\\f\\StarCraft", 17, L"D:\\a...\\StarCraft"},
        // Nothing between root and name: nothing to take away.
        {L"C:\\VeryLongFolderNameForStarCraft\\", 10, L"C:\\VeryLongFolderNameForStarCraft\\"},
        // "&" is a character like any other.
        {L"C:\\R&D\\tools\\and more\\S&C\\", 16, L"C:\\R&D\\t...\\S&C\\"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        const std::wstring shown = shortenPath(c.path, c.width, charactersWide);
        EXPECT_EQ(shown, c.shown);
        if (shown != c.path && charactersWide(shown) > c.width) {
            EXPECT_EQ(shown.find(L"..."), shown.find(L'\\') + 1) << "only the shortest form clips";
        }
    }
}

TEST(ShortenPath, MeasuresWithTheGivenWidthsAndFitsThem) {
    const std::wstring path = L"C:\\游戏\\暴雪娱乐\\星际争霸 原版\\StarCraft\\";
    for (int width : {20, 26, 30, 38, 40}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const std::wstring shown = shortenPath(path, width, chineseTwiceAsWide);
        EXPECT_LE(chineseTwiceAsWide(shown), width);
        EXPECT_EQ(shown.substr(0, 3), L"C:\\");
        EXPECT_EQ(shown.substr(shown.size() - 11), L"\\StarCraft\\");
        // The most of the middle that fits: one more character would not.
        const std::size_t ellipsis = shown.find(L"...");
        ASSERT_NE(ellipsis, std::wstring::npos);
        const std::wstring oneMore = path.substr(0, ellipsis + 1) + shown.substr(ellipsis);
        EXPECT_GT(chineseTwiceAsWide(oneMore), width);
    }
    EXPECT_EQ(shortenPath(path, 41, chineseTwiceAsWide), path);
}

TEST(ShortenPath, NeverSplitsASurrogatePair) {
    // U+20000 as a pair in the middle: kept whole or dropped whole.
    const std::wstring path = L"C:\\ab\xD840\xDC00xyz\\StarCraft\\";
    for (int width = 16; width <= 24; ++width) {
        const std::wstring shown = shortenPath(path, width, charactersWide);
        const std::size_t ellipsis = shown.find(L"...");
        if (ellipsis == std::wstring::npos) continue;
        EXPECT_FALSE(ellipsis > 0 && shown[ellipsis - 1] == L'\xD840') << "width " << width;
    }
}

}  // namespace
}  // namespace korvelle::texts

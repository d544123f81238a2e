// The Traditional Chinese table against the Simplified one: complete, in its own
// script, with the same arguments and lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "switching/level_table.h"
#include "tests/support/wording.h"
#include "texts/language.h"
#include "texts/say.h"
#include "texts/texts.h"

namespace korvelle::texts {
namespace {

using enum TextId;

// Characters of Simplified texts that Traditional writes otherwise (转 for 轉, 没
// for 沒, ...). None of them is a Traditional character as well: characters the two
// scripts share (置, 本, 面, 台, ...) are not listed, so they never flag a text. Two
// are in Big5 but only in other words: 网 (a Traditional text writes 網) and 后 (皇后,
// never 後 "after").
constexpr std::wstring_view kSimplifiedOnly =
    L"为争会关册写创动发启员导将应录态戏换无时权样没状盘类试话误请读转运还进错闭间际"
    L"网后这个们对从说项选单数参输认备锁级载设开显图标页简务连链档执";

// Texts whose Simplified wording is Traditional as it stands: a copy of them would
// not be wrong, so the list need not catch it.
constexpr TextId kSameInBothScripts[] = {
    WindowCaption, UnknownVersion,          NoticeCaption,      SiteShortcutCaption,    FileMissing,
    FileOfNoLevel, CommandLineUnknownLevel, CommandLineSeeHelp, CommandLineFileMissing, PressAction,
};

// Texts made of characters both scripts have, which Traditional still writes
// otherwise (重制版, 重製版): a copy of them must differ from its Simplified text instead.
constexpr TextId kSharedCharactersOnly[] = {RemasteredVersion};

std::wstring_view text(const Language& language, std::size_t index) { return language[index]; }

// Names the program stores, which never change with the language: a Traditional text
// may quote them as they are (「备份」, the backup folder).
constexpr std::wstring_view kStoredNames[] = {L"备份", L"Tamsa网"};

// The first Simplified-only character in text, outside a quoted stored name; or nothing.
std::wstring simplifiedOnlyIn(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && text[i - 1] == L'「') {
            auto quoted = std::find_if(
                std::begin(kStoredNames), std::end(kStoredNames),
                [&](std::wstring_view name) { return text.substr(i, name.size()) == name; });
            if (quoted != std::end(kStoredNames)) {
                i += quoted->size() - 1;
                continue;
            }
        }
        if (kSimplifiedOnly.find(text[i]) != std::wstring_view::npos)
            return std::wstring(1, text[i]);
    }
    return {};
}

bool hasHan(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c) { return c >= 0x4E00 && c <= 0x9FFF; });
}

// The {0}, {1}, ... a pattern takes, and how many line breaks it has.
std::multiset<std::wstring> shape(std::wstring_view pattern) {
    std::multiset<std::wstring> parts;
    for (std::size_t i = 0; i + 2 < pattern.size(); ++i) {
        if (pattern[i] == L'{' && pattern[i + 2] == L'}' && pattern[i + 1] >= L'0' &&
            pattern[i + 1] <= L'9')
            parts.insert(std::wstring(pattern.substr(i, 3)));
    }
    for (std::size_t at = pattern.find(L"\r\n"); at != std::wstring_view::npos;
         at = pattern.find(L"\r\n", at + 2))
        parts.insert(L"line break");
    return parts;
}

// A wide text as UTF-8, for failure messages (the printer every test has).
std::string utf8(std::wstring_view text) { return ::korvelle::testing_support::wideToUtf8(text); }

TEST(TraditionalChinese, EveryTextIsThereInItsScriptWithTheSameArgumentsAndLines) {
    const Language& simplified = simplifiedChinese();
    const Language& traditional = traditionalChinese();
    for (std::size_t i = 0; i < kTextCount; ++i) {
        SCOPED_TRACE("text " + std::to_string(i) + ", Simplified: " + utf8(text(simplified, i)));
        EXPECT_FALSE(text(traditional, i).empty());
        EXPECT_EQ(utf8(simplifiedOnlyIn(text(traditional, i))), "")
            << "Traditional: " << utf8(text(traditional, i));
        EXPECT_EQ(shape(text(traditional, i)), shape(text(simplified, i)))
            << "Traditional: " << utf8(text(traditional, i));
    }
}

// A Traditional row copied from the Simplified one is caught only if the copy has a
// listed character: a new Simplified text must bring its characters to the list.
TEST(TraditionalChinese, TheListCatchesACopyOfEverySimplifiedText) {
    const Language& simplified = simplifiedChinese();
    for (std::size_t i = 0; i < kTextCount; ++i) {
        if (std::find(std::begin(kSameInBothScripts), std::end(kSameInBothScripts),
                      static_cast<TextId>(i)) != std::end(kSameInBothScripts))
            continue;
        if (!hasHan(text(simplified, i))) continue;
        if (std::find(std::begin(kSharedCharactersOnly), std::end(kSharedCharactersOnly),
                      static_cast<TextId>(i)) != std::end(kSharedCharactersOnly)) {
            EXPECT_NE(text(traditionalChinese(), i), text(simplified, i)) << "text " << i;
            continue;
        }
        EXPECT_NE(utf8(simplifiedOnlyIn(text(simplified, i))), "")
            << "text " << i << ": " << utf8(text(simplified, i)) << " has no character of the list";
    }
}

// The backup folder keeps its name in a Traditional text; the word for backup does not.
TEST(TraditionalChinese, AQuotedStoredNameIsNoSimplifiedLeftOver) {
    EXPECT_EQ(utf8(simplifiedOnlyIn(L"遊戲資料夾中已有一個名為「备份」的檔案")), "");
    EXPECT_EQ(utf8(simplifiedOnlyIn(L"備份檔案「备份\\STORM.DLL」已損毀")), "");
    EXPECT_EQ(utf8(simplifiedOnlyIn(L"备份檔案「备份」")), "备");
    EXPECT_EQ(utf8(simplifiedOnlyIn(L"建立Tamsa网的捷徑")), "网");
}

// The table's words read as sentences once the outcomes are put in.
TEST(TraditionalChinese, OutcomesAreWordedFromTheTraditionalTable) {
    const Texts words(traditionalChinese(), &test_wording::fakeSystemText);
    EXPECT_EQ(words.conversionButton(switching::levels()[12]), L"轉換為 sc 1.16.1");
    EXPECT_EQ(words.siteLink(L"http://www.tamsa.example"), L"www.tamsa.example Tamsa網");

    switching::ReplaceOutcome inUse{switching::ReplaceFailure::FileInUse, L"STORM.DLL", 32};
    EXPECT_EQ(words.render(say::conversion(inUse)),
              L"版本轉換沒有進行，遊戲檔案沒有任何變更。遊戲檔案「STORM.DLL」正在使用中（遊戲"
              L"可能正在執行）。請先關閉遊戲，然後再試一次。");
    switching::ReplaceOutcome other{switching::ReplaceFailure::Other, L"STORM.DLL", 1117};
    other.rollbackIncomplete = true;
    EXPECT_EQ(words.render(say::conversion(other)),
              L"版本轉換沒有完成，部分遊戲檔案未能恢復原狀。寫入遊戲檔案「STORM.DLL」時發生錯誤"
              L"（<系统说明 1117>）。請關閉遊戲後重新啟動本工具，它會把遊戲檔案恢復到轉換前的"
              L"狀態。");

    switching::RegistryImportOutcome registry{false, L"StarCD", 5};
    EXPECT_EQ(words.render(say::registryFailure(registry)), L"無法設定「StarCD」的資料");
}

}  // namespace
}  // namespace korvelle::texts

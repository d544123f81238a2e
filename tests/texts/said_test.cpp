#include "texts/said.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/say.h"
#include "texts/texts.h"

namespace korvelle::texts {
namespace {

// A table of its own, so that each place in a pattern shows.
const Texts& patterns() {
    static const Language language = [] {
        Language table = simplifiedChinese();
        table[static_cast<std::size_t>(TextId::ConversionNotDone)] = L"Not done: {0}";
        table[static_cast<std::size_t>(TextId::QuotedFileName)] = L"<{0}>";
        table[static_cast<std::size_t>(TextId::ReasonOther)] = L"{0} failed ({1}).";
        table[static_cast<std::size_t>(TextId::LevelSeparator)] = L", ";
        table[static_cast<std::size_t>(TextId::GameStartFailed)] = L"{0}: {1}";
        table[static_cast<std::size_t>(TextId::CommandLineIntoDone)] = L"{3}/{2} in {0} at {1}";
        return table;
    }();
    static const Texts texts(language, [](platform::ErrorCode code) -> std::wstring {
        if (code == 193) return L"%1 is not a program.";
        return code == 0xBAD ? std::wstring() : L"system " + std::to_wstring(code) + L".";
    });
    return texts;
}

TEST(Render, PutsNestedValuesListsAndNumbersInTheirPlaces) {
    const Said nested{TextId::ConversionNotDone,
                      {Said{TextId::ReasonOther,
                            {Said{TextId::QuotedFileName, {L"STORM.DLL"}},
                             SystemError{32, true, std::nullopt}}}}};
    EXPECT_EQ(patterns().render(nested), L"Not done: <STORM.DLL> failed (system 32).");

    const List names{TextId::LevelSeparator,
                     {Said{TextId::QuotedFileName, {L"a"}}, std::wstring(L"b"), Number{7}}};
    EXPECT_EQ(patterns().render(Value(names)), L"<a>, b, 7");
    EXPECT_EQ(patterns().render(Value(List{TextId::LevelSeparator, {}})), L"");

    // Values in any order, each place once; a value is never read as a pattern.
    EXPECT_EQ(patterns().render(Said{TextId::CommandLineIntoDone,
                                     {L"D:\\{1}", L"1.16.1", Number{2}, Number{40}}}),
              L"40/2 in D:\\{1} at 1.16.1");
}

TEST(Render, AnErrorCodeIsWordedByTheFormatterAtTheEdge) {
    // Inside a sentence without the system's full stop; standing alone with it.
    EXPECT_EQ(patterns().render(Value(SystemError{5, true, std::nullopt})), L"system 5");
    EXPECT_EQ(patterns().render(Value(SystemError{5, false, std::nullopt})), L"system 5.");
    // The object a system text names as "%1".
    EXPECT_EQ(patterns().render(Said{TextId::GameStartFailed,
                                     {L"D:\\SC\\StarCraft.exe",
                                      SystemError{193, false, std::wstring(L"StarCraft.exe")}}}),
              L"D:\\SC\\StarCraft.exe: StarCraft.exe is not a program.");
    // A code the system has no text for: the number, in the table's words.
    EXPECT_EQ(patterns().render(Value(SystemError{0xBAD, false, std::nullopt})),
              L"错误代码 0x00000BAD (2989)");
    // The same said-thing in another language's table and formatter.
    const Texts traditional(traditionalChinese(), [](platform::ErrorCode) { return L""; });
    EXPECT_EQ(traditional.render(Value(SystemError{5, true, std::nullopt})),
              L"錯誤碼 0x00000005 (5)");
}

TEST(Render, AMissingValueLeavesItsPlaceEmptyAndAMessageJoinsItsLines) {
    EXPECT_EQ(patterns().render(Said{TextId::ReasonOther, {L"x"}}), L"x failed ().");
    EXPECT_EQ(patterns().render(Said{TextId::ReasonOther, {}}), L" failed ().");
    EXPECT_EQ(patterns().render(Message{}), L"");
    EXPECT_EQ(patterns().render(
                  Message{say::text(TextId::ConversionDone), Said{TextId::QuotedFileName, {L"b"}}}),
              patterns().text(TextId::ConversionDone) + L"\n<b>");
}

// Said-things compare by their ids and values, so tests can ask for them.
TEST(Said, ComparesByIdsAndValues) {
    const Said a{TextId::ReasonOther, {L"x", SystemError{5, true, std::nullopt}}};
    Said b = a;
    EXPECT_EQ(a, b);
    b.values[1] = SystemError{5, false, std::nullopt};
    EXPECT_NE(a, b);
    EXPECT_NE(Value(L"5"), Value(Number{5}));
    EXPECT_NE((Said{TextId::Restored, {}}), (Said{TextId::ConversionDone, {}}));
}

}  // namespace
}  // namespace korvelle::texts

/*
 * Checks the wording of outcomes from the facts to the finished sentence. The functions in say
 * turn an outcome into text ids with values, and Texts renders these from a language table and a
 * formatter for system error codes. Tests named Words mostly compare the finished sentence, while
 * those named Say compare the ids and values before any words are chosen. The shared wording()
 * reads as Simplified Chinese with a made-up system text, such as <系统说明 1117>, so the expected
 * sentences do not depend on the machine.
 */
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "switching/level_table.h"
#include "tests/support/wording.h"
#include "texts/say.h"

namespace korvelle::texts {
namespace {

using test_wording::wording;

TEST(Fill, PutsEachArgumentInPlaceOfItsNumberInAnyOrder) {
    EXPECT_EQ(fill(L"a{0}b{1}c", {L"X", L"Y"}), L"aXbYc");
    EXPECT_EQ(fill(L"{1} before {0}", {L"X", L"Y"}), L"Y before X");
    // An argument is not read as a pattern, and a missing one is left out.
    EXPECT_EQ(fill(L"“{0}”{1}", {L"{1}"}), L"“{1}”");
    // Only a number in closed braces is a place: {x}, {} and the unclosed {0 stay as written,
    // although argument 0 is given.
    EXPECT_EQ(fill(L"{x} {} {0", {L"X"}), L"{x} {} {0");
}

// The button captions read as they always have, from the level table's names.
TEST(Words, ConversionButtonsNameTheirLevels) {
    // In the order of level.index, which is not quite the order of versions: 1.13e stands at 11,
    // after 1.15.3.
    const wchar_t* const captions[] = {
        L"转换为 1.08B",  L"转换为 1.09",  L"转换为 1.10",      L"转换为 1.11", L"转换为 1.12",
        L"转换为 1.13",   L"转换为 1.13F", L"转换为 1.14",      L"转换为 1.15", L"转换为 1.15.1",
        L"转换为 1.15.3", L"转换为 1.13e", L"转换为 sc 1.16.1",
    };
    // Stops the test when the counts differ, since the loop uses level.index as a position in
    // captions.
    ASSERT_EQ(std::size(captions), switching::levels().size());
    for (const switching::Level& level : switching::levels())
        EXPECT_EQ(wording().conversionButton(level), captions[level.index]) << level.index;
}

TEST(Words, WindowCaptionSiteLinkAndTheOfferAtClose) {
    EXPECT_EQ(wording().windowCaption(false), L"Korvelle  1.08~1.16各版本合集");
    EXPECT_EQ(wording().windowCaption(true),
              L"Korvelle  1.08~1.16各版本合集  [样例构建 sample build]");
    // The scheme is cut off, http or https, and the rest of the address is kept with its path.
    EXPECT_EQ(wording().siteLink(L"http://www.tamsa.example"), L"www.tamsa.example Tamsa网");
    EXPECT_EQ(wording().siteLink(L"https://tamsa.example/x"), L"tamsa.example/x Tamsa网");
    EXPECT_EQ(wording()[TextId::SiteShortcutQuestion], L"是否在桌面上建立Tamsa网的快捷方式？");
    EXPECT_EQ(wording()[TextId::SiteShortcutCaption], L"Tamsa提示您!!");
}

TEST(Words, IdentificationShowsTheFolderAndTheLevelOrSaysWhatIsMissing) {
    switching::Identification facts;
    // The folder is known but gameFound is still false, so the text asks for the tool to be moved
    // and the folder is not shown.
    facts.gameDir = L"D:\\SC\\";
    IdentificationTexts notFound = wording().identification(facts);
    EXPECT_EQ(notFound.directoryText, L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行");
    EXPECT_EQ(notFound.directoryHint, std::nullopt);
    EXPECT_EQ(notFound.versionText, L"");

    // A game without a recognised level: the folder appears as text and as hint, and the version
    // reads as unknown.
    facts.gameFound = true;
    IdentificationTexts unknown = wording().identification(facts);
    EXPECT_EQ(unknown.directoryText, L"D:\\SC\\");
    EXPECT_EQ(unknown.directoryHint, std::optional<std::wstring>(L"D:\\SC\\"));
    EXPECT_EQ(unknown.versionText, L"未知");

    // Index 6 is the level the button captions above give as 1.13F; the version text is the bare
    // label.
    facts.levelIndex = 6;
    facts.levelLabel = L"1.13F";
    EXPECT_EQ(wording().identification(facts).versionText, L"1.13F");
}

// An error the replacement cannot name is worded by the system's text for its code.
TEST(Words, UnnamedFailureCarriesTheSystemsTextWithoutItsFullStop) {
    switching::ReplaceOutcome outcome{switching::ReplaceFailure::Other, L"STORM.DLL", 1117};
    EXPECT_EQ(wording().render(say::replaceFailureReason(outcome)),
              L"写入游戏文件“STORM.DLL”时出错（<系统说明 1117>）。");
    // Without a name the quotation marks go too, because they belong to the text QuotedFileName
    // and not to the sentence around it.
    outcome.fileName.clear();
    // The system text ends in a full stop and a space; both must go before the closing bracket.
    const Texts english(simplifiedChinese(), [](platform::ErrorCode) {
        return std::wstring(L"The request could not be performed. ");
    });
    EXPECT_EQ(english.render(say::replaceFailureReason(outcome)),
              L"写入游戏文件时出错（The request could not be performed）。");
}

// The system has no text for some codes: the number, in the table's own words.
TEST(Words, ACodeTheSystemHasNoTextForIsWordedByItsNumber) {
    const auto none = [](platform::ErrorCode) { return std::wstring(); };
    EXPECT_EQ(Texts(simplifiedChinese(), none).systemError(0x2BADF00Du),
              L"错误代码 0x2BADF00D (" + std::to_wstring(0x2BADF00Du) + L")");
    // The hexadecimal number is padded to eight digits, the decimal one is not: 5 gives 0x00000005
    // (5).
    EXPECT_EQ(Texts(traditionalChinese(), none).systemError(5), L"錯誤碼 0x00000005 (5)");
    const switching::ReplaceOutcome outcome{switching::ReplaceFailure::Other, L"STORM.DLL", 1117};
    EXPECT_EQ(Texts(simplifiedChinese(), none).render(say::replaceFailureReason(outcome)),
              L"写入游戏文件“STORM.DLL”时出错（错误代码 0x0000045D (1117)）。");
}

TEST(Words, RestoreSaysNothingUnlessItRan) {
    switching::BackupOutcome outcome;
    // Taking a backup, even an incomplete one, is not a restore and so gives no message here.
    for (auto result : {switching::BackupResult::NothingDone, switching::BackupResult::BackupTaken,
                        switching::BackupResult::BackupIncomplete}) {
        outcome.result = result;
        EXPECT_EQ(switching::restoreMessage(outcome), std::nullopt);
    }
    outcome.result = switching::BackupResult::Restored;
    EXPECT_EQ(switching::restoreMessage(outcome), std::optional<std::wstring>(L"还原成功"));
}

// Another language is another table: every outcome is worded from it alone.
TEST(Words, AnotherLanguageIsAnotherTable) {
    // A copy of the array: the assignments replace views in this copy only, so the shared table
    // stays as it is for the other tests.
    Language other = simplifiedChinese();
    other[static_cast<std::size_t>(TextId::ConversionNotDone)] = L"Nothing changed. {0}";
    other[static_cast<std::size_t>(TextId::QuotedFileName)] = L"\"{0}\"";
    other[static_cast<std::size_t>(TextId::ReasonFileInUse)] = L"{0} is in use.";
    other[static_cast<std::size_t>(TextId::ConvertToButton)] = L"{0} (convert)";
    const Texts texts(other, &test_wording::fakeSystemText);

    switching::ReplaceOutcome inUse{switching::ReplaceFailure::FileInUse, L"STORM.DLL", 32};
    // Worded from the inside out: the name gets its quotes, then goes into "{0} is in use.", and
    // that sentence into "Nothing changed. {0}".
    EXPECT_EQ(texts.render(say::conversion(inUse)), L"Nothing changed. \"STORM.DLL\" is in use.");
    EXPECT_EQ(texts.conversionButton(switching::levels()[12]), L"sc 1.16.1 (convert)");
    // The Simplified Chinese table is untouched.
    EXPECT_EQ(wording().render(say::conversion(inUse)),
              L"版本转换没有进行，游戏文件没有任何改动。游戏文件“STORM.DLL”正在被使用（游戏可能"
              L"正在运行）。请先关闭游戏，然后再试一次。");
}

// The reason is the system's own text; one that names its object as "%1" gets the
// file name there.
TEST(Words, GameStartFailureNamesTheProgramAndTheSystemsReason) {
    const Texts texts(simplifiedChinese(), [](platform::ErrorCode code) -> std::wstring {
        switch (code) {
            case 2:
                return L"系统找不到指定的文件。";
            case 5:
                return L"拒绝访问。";
            case 193:
                return L"%1 不是有效的 Win32 应用程序。";
            default:
                // Code 7 lands here and shows that each %1 is filled, not only the first.
                return L"%1 %1";
        }
    });
    // The sentence names the program by its full path, while %1 in the system text gets the file
    // name alone.
    const std::wstring program = L"D:\\星际争霸\\StarCraft.exe";
    const std::pair<platform::ErrorCode, const wchar_t*> cases[] = {
        {2, L"无法启动游戏“D:\\星际争霸\\StarCraft.exe”：系统找不到指定的文件。"},
        {5, L"无法启动游戏“D:\\星际争霸\\StarCraft.exe”：拒绝访问。"},
        {193,
         L"无法启动游戏“D:\\星际争霸\\StarCraft.exe”：StarCraft.exe 不是有效的 Win32 应用程序。"},
        {7, L"无法启动游戏“D:\\星际争霸\\StarCraft.exe”：StarCraft.exe StarCraft.exe"},
    };
    // The system text ends the sentence here and keeps its full stop, unlike the reason for a
    // failed replacement, which stands in brackets.
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(texts.render(say::gameStartFailure(program, code)), expected) << code;
}

// What an outcome says before any words: which texts, with which values.
TEST(Say, ARefusalSaysItsReasonWithTheQuotedFileAndTheCode) {
    using switching::ReplaceFailure;
    // A file in use has a reason text of its own, so code 32 does not appear among the values;
    // only the quoted name does.
    const Said inUse = say::conversion({ReplaceFailure::FileInUse, L"STORM.DLL", 32});
    EXPECT_EQ(
        inUse,
        (Said{TextId::ConversionNotDone,
              {Said{TextId::ReasonFileInUse, {Said{TextId::QuotedFileName, {L"STORM.DLL"}}}}}}));
    EXPECT_EQ(wording().render(inUse),
              wording().render(say::conversion({ReplaceFailure::FileInUse, L"STORM.DLL", 32})));

    // No file named: its place is empty; an unnamed failure carries its code.
    switching::ReplaceOutcome other{ReplaceFailure::Other, L"", 1117};
    // An incomplete rollback changes the outer text from ConversionNotDone to
    // ConversionIncomplete; the reason inside is chosen as before.
    other.rollbackIncomplete = true;
    // The missing name is a plain empty value and not a QuotedFileName around nothing, which would
    // leave empty quotation marks in the sentence.
    EXPECT_EQ(say::conversion(other),
              (Said{TextId::ConversionIncomplete,
                    {Said{TextId::ReasonOther, {L"", SystemError{1117, true, std::nullopt}}}}}));
    // A default outcome has not failed, so its reason is an empty text.
    EXPECT_EQ(say::replaceFailureReason({}), Value(L""));
}

TEST(Say, AConversionWithoutABackupSaysSoOnASecondLine) {
    switching::BackupCheck check;
    check.status = switching::BackupBeforeConversion::Ask;
    // 112 is ERROR_DISK_FULL in Windows. It has its own reason text, so neither the file name nor
    // the code is carried along.
    check.attempt.replace = {switching::ReplaceFailure::Other, L"STORM.DLL", 112};
    const Message message = say::conversion({}, check);
    EXPECT_EQ(message, (Message{say::text(TextId::ConversionDone),
                                Said{TextId::ConversionBackupNotTaken,
                                     {say::text(TextId::BackupReasonDiskFull)}}}));
    EXPECT_EQ(wording().render(message),
              L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！\n"
              L"没有备份转换前的游戏文件（磁盘空间不足）。");
    // With the backup there, one line.
    check.status = switching::BackupBeforeConversion::Present;
    // The attempt still holds its failure; the status alone decides whether the second line
    // appears.
    EXPECT_EQ(say::conversion({}, check), Message{say::text(TextId::ConversionDone)});
}

TEST(Say, ARestoreLeavingFilesNamesEachQuoted) {
    switching::BackupOutcome outcome{switching::BackupResult::Restored, {}, {L"a.mpq", L"b.dll"}};
    const Message message = say::restore(outcome);
    // Stops the test unless there is exactly one line, because message[0] is read next.
    ASSERT_EQ(message.size(), 1u);
    // The names stay a List with the id of its separator, so the joining mark comes from the
    // language table at rendering: 、 in the Simplified one.
    EXPECT_EQ(message[0], (Said{TextId::RestoredLeavingFiles,
                                {List{TextId::LevelSeparator,
                                      {Said{TextId::QuotedFileName, {L"a.mpq"}},
                                       Said{TextId::QuotedFileName, {L"b.dll"}}}}}}));
    EXPECT_EQ(switching::restoreMessage(outcome),
              std::optional<std::wstring>(
                  L"还原成功。备份中没有“a.mpq”、“b.dll”，这些游戏文件保持原样。"));
    // The two file names are still in the outcome; with nothing restored they must not produce a
    // line.
    outcome.result = switching::BackupResult::NothingDone;
    EXPECT_TRUE(say::restore(outcome).empty());
}

TEST(Words, RegistryFailureNamesTheValue) {
    // The value's name reaches the sentence, the error code 5 does not.
    switching::RegistryImportOutcome outcome{false, L"StarCD", 5};
    EXPECT_EQ(wording().render(say::registryFailure(outcome)), L"Failed to set data for 'StarCD'");
}

}  // namespace
}  // namespace korvelle::texts

/*
 * Checks how a CommandReport becomes output: toJson() gives one ASCII JSON object, toLogLine()
 * puts the time, computer and user in front of it, and plainLines() splits the same report into
 * output and error lines. The tests start from one fixed identify report, returned by value so
 * that a test can alter its own copy, or from a report that usageReport() builds from a
 * UsageError. The wording table is an argument, so one report can be rendered in Simplified and
 * Traditional Chinese while its codes stay the same. Help, version and level texts are checked as
 * plain strings.
 */
#include "command_line/command_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "command_line/level_spellings.h"
#include "tests/support/numbered_wording.h"
#include "texts/language.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::fromUtf8;
using utf8::toUtf8;
namespace {

using test_wording::said;
using test_wording::words;

// The message holds a text id and its argument, not finished text, so the language is chosen only
// when a table renders it. The version is left at its default, which the version test relies on.
CommandReport identifiedReport() {
    CommandReport report;
    report.command = CommandKind::Identify;
    report.folder = L"D:\\游戏\\星际争霸\\";
    report.gameFound = true;
    report.level = L"1.16.1";
    report.message = {texts::Said{texts::TextId::CommandLineLevel, {L"1.16.1"}}};
    // The tests find the files by position: StarCraft.exe is files[0] and the third plain line,
    // STORM.DLL is files[1] and the fourth. Changing the order here breaks those checks.
    FileReport exe{L"StarCraft.exe"};
    exe.md5 = "371d182205bf1ba01bc9d370d470481c";
    exe.level = L"1.16.1";
    exe.levels = {L"1.16.1"};
    report.files.push_back(exe);
    FileReport storm{L"STORM.DLL"};
    // The absent file gets no md5 and no level, which is what leads to the nulls in the JSON and
    // the "-" in the plain lines.
    storm.present = false;
    report.files.push_back(storm);
    return report;
}

TEST(JsonReportTest, IsOneAsciiLineWithTheDocumentedKeys) {
    const std::string text = toJson(identifiedReport(), words());
    // The cast matters where char is signed: a byte such as 0xE6 would be negative there and pass
    // a plain "< 0x80" test.
    for (char c : text) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80 && c != '\n') << text;
    // Looked for in the raw text, because parsing turns the escapes back into characters: 游 is
    // U+6E38 and 戏 is U+620F.
    EXPECT_NE(text.find("\\u6e38\\u620f"), std::string::npos) << text;  // 游戏

    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["command"], "identify");
    EXPECT_EQ(json["result"], "done");
    EXPECT_TRUE(json["reason"].is_null());
    EXPECT_EQ(json["exit_code"], 0);
    EXPECT_EQ(json["folder"], "D:\\游戏\\星际争霸\\");
    EXPECT_EQ(json["level"], "1.16.1");
    EXPECT_EQ(json["message"], "游戏版本：1.16.1");
    ASSERT_EQ(json["files"].size(), 2u);
    EXPECT_EQ(json["files"][0]["md5"], "371d182205bf1ba01bc9d370d470481c");
    EXPECT_EQ(json["files"][1]["present"], false);
    // An absent file has null here, not an empty string, so a reader can tell "no digest" from a
    // digest.
    EXPECT_TRUE(json["files"][1]["md5"].is_null());
    EXPECT_TRUE(json["files"][1]["level"].is_null());
}

// One JSON line: who and when first, then the --json object as it is.
TEST(JsonReportTest, ALogLineIsTheJsonObjectAfterTimeComputerAndUser) {
    const CommandReport report = identifiedReport();
    const std::string line =
        toLogLine(toJson(report, words()), LogStamp{L"2026-12-20T20:15:00Z", L"网吧-07", L"admin"});

    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    // The first newline is also the last character, so a log entry can never spread over two
    // lines.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // rfind() from position 0 can match only at the start, so this is a prefix test. It reads the
    // raw text because nlohmann::json sorts object keys by default, and the order of the keys is
    // lost once the line is parsed.
    EXPECT_EQ(line.rfind("{\"time\":\"2026-12-20T20:15:00Z\",\"computer\":", 0), 0u) << line;
    for (char c : line) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << line;
    nlohmann::json logged = nlohmann::json::parse(line);
    EXPECT_EQ(logged["computer"], "网吧-07");
    EXPECT_EQ(logged["user"], "admin");
    // With the three stamp keys removed, what is left must equal the report's own JSON, so the
    // stamp neither changes nor hides a key of the report.
    for (const char* key : {"time", "computer", "user"}) logged.erase(key);
    EXPECT_EQ(logged, nlohmann::json::parse(toJson(report, words())));
}

TEST(JsonReportTest, NamesTheVersionAndASampleBuild) {
    const std::string version(programVersion());
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(nlohmann::json::parse(toJson(identifiedReport(), words()))["version"], version);
    CommandReport sample = identifiedReport();
    // The suffix belongs to the version name itself: versionName(true) is the plain version
    // followed by "-sample", and toJson() passes on whatever the report carries.
    sample.version = versionName(true);
    EXPECT_EQ(nlohmann::json::parse(toJson(sample, words()))["version"], version + "-sample");
    EXPECT_EQ(versionName(false), version);
}

TEST(VersionLinesTest, SayTheVersionAndASampleBuildInEitherScript) {
    // The callable words platform error codes. It returns an empty string for each of them, so
    // nothing expected here may depend on error wording.
    const texts::Texts traditional(texts::traditionalChinese(),
                                   [](platform::ErrorCode) { return std::wstring(); });
    const std::wstring version = fromUtf8(programVersion());
    for (const texts::Texts* wording : {&words(), &traditional}) {
        const auto real = versionLines(false, *wording);
        ASSERT_EQ(real.size(), 1u);
        EXPECT_EQ(real[0], L"Korvelle " + version);
        const auto sample = versionLines(true, *wording);
        ASSERT_EQ(sample.size(), 1u);
        // The prefix ends with the full-width bracket, so the sample note has to follow the
        // version directly. The words "sample build" are expected in English in both tables.
        EXPECT_EQ(sample[0].rfind(L"Korvelle " + version + L"（", 0), 0u) << toUtf8(sample[0]);
        EXPECT_NE(sample[0].find(L"sample build"), std::wstring::npos) << toUtf8(sample[0]);
    }
}

TEST(JsonReportTest, ABrokenFileNameStillGivesValidJson) {
    CommandReport report = identifiedReport();
    report.folder = std::wstring(L"C:\\") + static_cast<wchar_t>(0xDC00) + L"\\";
    const auto json = nlohmann::json::parse(toJson(report, words()));
    EXPECT_EQ(json["folder"], "C:\\\xEF\xBF\xBD\\");
}

TEST(PlainLinesTest, IdentifyNamesFolderLevelAndEachFile) {
    const PlainLines lines = plainLines(identifiedReport(), words());
    const std::vector<std::wstring> expected{
        L"游戏目录：D:\\游戏\\星际争霸\\",
        L"游戏版本：1.16.1",
        L"StarCraft.exe：371d182205bf1ba01bc9d370d470481c（1.16.1）",
        L"STORM.DLL：-（缺失）",
    };
    // Compares the whole vector, so an extra line or a changed order fails too.
    EXPECT_EQ(lines.output, expected);
    EXPECT_TRUE(lines.errors.empty());
}

TEST(PlainLinesTest, AUsageErrorGoesToTheErrorStreamWithTheValidLevels) {
    UsageError error{UsageProblem::UnknownLevel, L"1.17"};
    const auto levels = levelSpellings();
    const CommandReport report = usageReport(error, levels);
    EXPECT_EQ(report.exitCode, ExitCode::UsageError);
    EXPECT_EQ(report.reason, operations::Reason::UnknownLevel);
    const PlainLines lines = plainLines(report, words());
    // Nothing may reach the normal output on a usage error, so a script reading it gets no half
    // result.
    EXPECT_TRUE(lines.output.empty());
    ASSERT_EQ(lines.errors.size(), 2u);
    // A level whose button form differs from its label shows that form in brackets, as in
    // 1.08（1.08B）, while 1.09 stands alone.
    EXPECT_EQ(lines.errors[0].rfind(L"未知的版本：1.17。可用的版本：1.08（1.08B）、1.09、", 0), 0u)
        << toUtf8(lines.errors[0]);
    EXPECT_NE(lines.errors[0].find(L"1.16.1（sc 1.16.1）"), std::wstring::npos);
}

TEST(PlainLinesTest, TheQuoteErrorSaysHowToWriteTheFolder) {
    // This is what Windows makes of --game "C:\Games\StarCraft\" --identify: the backslash escapes
    // the closing quote, so the rest of the line joins the path. The message must repeat that text
    // and also show the folder cut off before the stray quote, correctly quoted.
    UsageError error{UsageProblem::QuoteInPath, L"--game", L"C:\\Games\\StarCraft\" --identify"};
    const CommandReport report = usageReport(error, {});
    EXPECT_NE(said(report.message).find(L"C:\\Games\\StarCraft\" --identify"), std::wstring::npos);
    EXPECT_NE(said(report.message).find(L"--game \"C:\\Games\\StarCraft\"（"), std::wstring::npos)
        << toUtf8(said(report.message));
}

TEST(HelpTest, ListsTheLevelsAndEveryExitCode) {
    const auto levels = levelSpellings();
    const auto lines = helpLines(levels, words());
    // The window's options for its elevated copy are no one else's.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(L"--result-pipe"), std::wstring::npos);
        EXPECT_EQ(line.find(L"--expect-folder"), std::wstring::npos);
    }
    std::wstring all;
    // Each line ends in a newline so that the searches below can tie a match to the start of a
    // line.
    for (const auto& line : lines) all += line + L"\n";
    EXPECT_NE(all.find(L"1.13E、"), std::wstring::npos);
    EXPECT_NE(all.find(L"1.16.1（sc 1.16.1）"), std::wstring::npos);
    for (int code = 0; code <= 9; ++code) {
        // For code 3 this looks for a line starting with two spaces, "3" and two more spaces, so a
        // digit inside a version number does not count.
        EXPECT_NE(all.find(L"\n  " + std::to_wstring(code) + L"  "), std::wstring::npos) << code;
    }
    // A "{1}" left in the text would mean that a placeholder was never filled with its argument.
    EXPECT_EQ(all.find(L"{1}"), std::wstring::npos);
}

// Each command form once, with every option it takes, in both tables.
TEST(HelpTest, OneUsageLinePerCommandFormNamingEveryOptionItTakes) {
    static const texts::Texts traditional(texts::traditionalChinese(),
                                          [](platform::ErrorCode) { return std::wstring(); });
    static const texts::Texts simplified(texts::simplifiedChinese(),
                                         [](platform::ErrorCode) { return std::wstring(); });
    // An option that takes a value is matched only up to the space before it, so the word each
    // table uses for the value does not matter.
    const std::vector<const wchar_t*> everyCommand{L"[--game ", L"[--json]", L"[--result-file ",
                                                   L"[--log ",  L"[--lang ", L"[--quiet]"};
    // Each command text must occur in exactly one usage line. The --into line also contains
    // "[--dry-run] --to ", so the --to form is recognised by the "[--no-backup-ok]" in front.
    // "[--quiet] --start" does not match "[--quiet] [--start]", because of the bracket.
    const struct {
        const wchar_t* command;  // what tells the form apart
        std::vector<const wchar_t*> options;
        bool common;  // takes the options of every command
    } forms[] = {
        {L"--identify", {}, true},
        {L"[--no-backup-ok] [--dry-run] --to ", {L"[--start]"}, true},
        {L" --into ", {L"[--dry-run] --to ", L"[--start]"}, true},
        {L"[--unchecked-ok] [--dry-run] --restore", {L"[--start]"}, true},
        {L"--import-registry", {L"[--start]"}, true},
        {L"--export-registry ", {L"[--start]"}, true},
        {L"[--quiet] --start", {}, true},
        {L"korvelle.exe --help", {L"/?", L"-h"}, false},
        {L"korvelle.exe --version", {L"[--json]"}, false},
        {L"korvelle.exe --lang zh-Hans|zh-Hant", {}, false},
    };
    for (const texts::Texts* table : {&simplified, &traditional}) {
        std::vector<std::wstring> usage;
        std::wstring all;
        for (const auto& line : helpLines(levelSpellings(), *table)) {
            if (line.rfind(L"  korvelle.exe ", 0) == 0) usage.push_back(line);
            all += line + L"\n";
        }
        // A usage line added to the help fails here until it has a row in the table above.
        EXPECT_EQ(usage.size(), std::size(forms)) << all;
        for (const auto& form : forms) {
            const auto matching = std::count_if(usage.begin(), usage.end(), [&](const auto& line) {
                return line.find(form.command) != std::wstring::npos;
            });
            EXPECT_EQ(matching, 1) << form.command << "\n" << all;
            for (const auto& line : usage) {
                if (line.find(form.command) == std::wstring::npos) continue;
                for (const wchar_t* option : form.options)
                    EXPECT_NE(line.find(option), std::wstring::npos) << line;
                if (!form.common) continue;
                for (const wchar_t* option : everyCommand)
                    EXPECT_NE(line.find(option), std::wstring::npos) << option << " in " << line;
            }
        }
        // Both spellings, any case, the new option and when a box appears.
        EXPECT_NE(all.find(L"/to:1.14"), std::wstring::npos) << all;
        EXPECT_NE(all.find(L"--TO=1.14"), std::wstring::npos) << all;
        EXPECT_NE(all.find(L"\n  --quiet "), std::wstring::npos) << all;
        EXPECT_NE(all.find(L"SYSTEM"), std::wstring::npos) << all;
    }
}

// The Traditional table words the same report; the codes and the JSON keys stay.
TEST(PlainLinesTest, TraditionalWordsTheSameCodes) {
    static const texts::Texts traditional(
        texts::traditionalChinese(),
        [](platform::ErrorCode code) { return L"錯誤 " + std::to_wstring(code); });
    UsageError error{UsageProblem::UnknownLanguage, L"zh-TW"};
    error.json = true;
    const CommandReport report = usageReport(error, levelSpellings());
    EXPECT_EQ(report.exitCode, ExitCode::UsageError);
    EXPECT_EQ(report.reason, operations::Reason::UnknownLanguage);
    EXPECT_EQ(traditional.render(report.message),
              L"未知的語言：zh-TW。可用的語言：zh-Hans（簡體中文）、zh-Hant（繁體中文）");
    // The result and reason words are codes for programs to read, so they stay in English under
    // the Traditional table.
    const auto json = nlohmann::json::parse(toJson(report, traditional));
    EXPECT_EQ(json["result"], "usage-error");
    EXPECT_EQ(json["reason"], "unknown-language");

    const PlainLines lines = plainLines(identifiedReport(), traditional);
    // Only the label changes: the folder is data and keeps its Simplified characters.
    EXPECT_EQ(lines.output[0], L"遊戲資料夾：D:\\游戏\\星际争霸\\");
    EXPECT_EQ(lines.output[3], L"STORM.DLL：-（遺失）");

    std::wstring help;
    for (const auto& line : helpLines(levelSpellings(), traditional)) help += line + L"\n";
    // The padding is part of the pattern, so a shift of the help columns fails here.
    EXPECT_NE(help.find(L"  --lang 語言        顯示語言："), std::wstring::npos);
    EXPECT_NE(help.find(L"1.16.1（sc 1.16.1）"), std::wstring::npos);
}

TEST(LevelListTest, NamesEveryLabelAndTheButtonFormsThatDiffer) {
    // The order is that of levelSpellings(), not numeric: 1.13E comes after 1.15.3.
    EXPECT_EQ(levelList(levelSpellings(), words()),
              L"1.08（1.08B）、1.09、1.10、1.11、1.12、1.13、1.13F、1.14、1.15、1.15.1、1.15.3、"
              L"1.13E、1.16.1（sc 1.16.1）");
}

TEST(ResultCodeTest, EveryExitCodeHasItsOwnWord) {
    // The set drops duplicates, so nine entries for codes 0 to 8 mean that no two share a word. It
    // stores views, so the text behind them must outlive each call. The name hides the words()
    // function within this test.
    std::set<std::string_view> words;
    for (int code = 0; code <= 8; ++code) words.insert(resultCode(static_cast<ExitCode>(code)));
    EXPECT_EQ(words.size(), 9u);
}

}  // namespace
}  // namespace korvelle::command_line

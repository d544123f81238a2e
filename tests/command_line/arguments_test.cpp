#include "command_line/command_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/canonical_arguments.h"
#include "command_line/level_spellings.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::fromUtf8;
using utf8::toUtf8;
namespace {

// GetFullPathNameW as far as these cases need it: '/' becomes '\', a path
// without a drive or server is taken from C:\Work.
std::wstring fakeFullPath(const std::wstring& path) {
    // "games/sc" becomes "C:\Work\games\sc", while "//./C:/copy" becomes "\\.\C:\copy" and is left
    // there as a server-style path. Unlike the real function it does not fold "." or ".." and does
    // not strip trailing dots or spaces, so a case must not count on that.
    std::wstring full = path;
    for (wchar_t& c : full) {
        if (c == L'/') c = L'\\';
    }
    // Tested after the slashes are turned, so that a path typed with "//" in front counts as a
    // network path too and does not get C:\Work put before it.
    const bool network = full.rfind(L"\\\\", 0) == 0;
    if (!network && (full.size() < 2 || full[1] != L':')) full = L"C:\\Work\\" + full;
    return full;
}

// One value for each outcome a parse can have; it selects which of the fields in Case are
// compared.
enum class Kind { Help, Version, Usage, Command };

// Filled by position, so a row may stop as soon as the defaults fit. A Command row that names its
// command has to write P::Other and {} first to get past the two usage fields, which are not
// compared for it. New fields belong at the end, or the existing rows shift.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Kind kind;
    // Usage: the problem and its subject.
    UsageProblem problem = UsageProblem::Other;
    // Compared for every Usage row, so a row that leaves it out also states that the error names
    // no argument, as with NoCommand and SeveralCommands.
    std::wstring subject = {};
    // Command: what it asks for.
    CommandKind command = CommandKind::Identify;
    // -1 stands for "no level asked for" and is compared too, so commands other than C::To are
    // shown to leave the index at -1.
    int level = -1;
    // Without a value the row expects that no game folder was given, which is different from an
    // empty path.
    std::optional<std::wstring> game = std::nullopt;
};

// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ArgumentsTest : public ::testing::TestWithParam<Case> {};

// Runs one row of the table. A Usage row checks the problem and its subject but not the detail,
// and a Command row checks the kind, level and game folder; the other options are looked at in the
// tests further down.
TEST_P(ArgumentsTest, ParsesAsExpected) {
    const Case& c = GetParam();
    const auto levels = levelSpellings();
    ParsedArguments parsed = parseArguments(c.arguments, levels, fakeFullPath);
    switch (c.kind) {
        case Kind::Help:
            EXPECT_TRUE(std::holds_alternative<HelpRequest>(parsed));
            break;
        case Kind::Version:
            EXPECT_TRUE(std::holds_alternative<VersionRequest>(parsed));
            break;
        case Kind::Usage: {
            // ASSERT, not EXPECT: the std::get on the next line would throw if the parse had
            // another outcome.
            ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
            const auto& error = std::get<UsageError>(parsed);
            EXPECT_EQ(error.problem, c.problem);
            EXPECT_EQ(error.subject, c.subject);
            break;
        }
        case Kind::Command: {
            // The message is built only on failure. It shows the usage error's words if there is
            // one, and must test for that first, as the parse may just as well be help or version,
            // for which "help" is printed.
            ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed))
                << (std::holds_alternative<UsageError>(parsed)
                        ? toUtf8(std::get<UsageError>(parsed).subject + L" " +
                                 std::get<UsageError>(parsed).detail)
                        : "help");
            const auto& request = std::get<CommandRequest>(parsed);
            EXPECT_EQ(request.kind, c.command);
            EXPECT_EQ(request.levelIndex, c.level);
            EXPECT_EQ(request.gameDir, c.game);
            break;
        }
    }
}

using enum Kind;
using P = UsageProblem;
using C = CommandKind;
// The form a game folder has after parsing: full and with a trailing backslash. The plain folder,
// the folder with a backslash and the path of starcraft.EXE in it all arrive at this one text.
const std::wstring kSc = L"C:\\Games\\StarCraft\\";

// A value of `"C:\Games\StarCraft\" --identify` after Windows' quoting rules.
const std::string kQuotedBackslash = "C:\\Games\\StarCraft\" --identify";

INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentsTest,
    ::testing::Values(
        Case{"identify", {"--identify"}, Command, P::Other, {}, C::Identify},
        Case{"version", {"--version"}, Version},
        Case{"version_with_a_command", {"--identify", "--json", "--version"}, Version},
        Case{"version_with_bad_arguments", {"--to", "2.0", "--version"}, Version},
        Case{"help_before_version", {"--version", "--help"}, Help},
        Case{"version_with_value", {"--version=1"}, Usage, P::UnknownArgument, L"--version=1"},
        Case{"restore", {"--restore"}, Command, P::Other, {}, C::Restore},
        Case{"import_registry", {"--import-registry"}, Command, P::Other, {}, C::ImportRegistry},
        Case{"to_label", {"--to", "1.14"}, Command, P::Other, {}, C::To, 7},
        Case{"to_with_equals", {"--to=1.15.1"}, Command, P::Other, {}, C::To, 9},
        Case{"to_label_lower_case", {"--to", "1.13f"}, Command, P::Other, {}, C::To, 6},
        Case{"to_label_upper_e", {"--to", "1.13E"}, Command, P::Other, {}, C::To, 11},
        Case{"to_caption_e", {"--to", "1.13e"}, Command, P::Other, {}, C::To, 11},
        Case{"to_first_label", {"--to", "1.08"}, Command, P::Other, {}, C::To, 0},
        Case{"to_caption_b", {"--to", "1.08b"}, Command, P::Other, {}, C::To, 0},
        Case{"to_caption_sc", {"--to", "SC 1.16.1"}, Command, P::Other, {}, C::To, 12},
        Case{"to_last_label", {"--to", "1.16.1"}, Command, P::Other, {}, C::To, 12},
        Case{"to_unknown_level", {"--to", "1.17"}, Usage, P::UnknownLevel, L"1.17"},
        Case{"to_caption_suffix_on_other", {"--to", "1.09B"}, Usage, P::UnknownLevel, L"1.09B"},
        Case{"to_missing_value", {"--to"}, Usage, P::MissingValue, L"--to"},
        Case{"to_followed_by_option", {"--to", "--json"}, Usage, P::MissingValue, L"--to"},
        Case{"game_missing_value", {"--identify", "--game"}, Usage, P::MissingValue, L"--game"},
        Case{"game_takes_next_option", {"--game", "--identify"}, Usage, P::MissingValue, L"--game"},
        Case{"nothing", {}, Usage, P::NoCommand},
        Case{"game_alone", {"--game", "C:\\Games\\StarCraft"}, Usage, P::NoCommand},
        Case{"two_commands", {"--identify", "--restore"}, Usage, P::SeveralCommands},
        Case{"same_command_twice", {"--restore", "--restore"}, Usage, P::SeveralCommands},
        Case{"unknown_option", {"--identfy"}, Usage, P::UnknownArgument, L"--identfy"},
        Case{"stray_value", {"--identify", "1.14"}, Usage, P::UnknownArgument, L"1.14"},
        Case{"windows_style_option", {"/identify"}, Command, P::Other, {}, C::Identify},
        Case{"windows_style_unknown", {"/identfy"}, Usage, P::UnknownArgument, L"/identfy"},
        Case{"flag_with_value_after_a_value",
             {"/game", "C:\\x", "/json:1", "/identify"},
             Usage,
             P::UnknownArgument,
             L"/json:1"},
        Case{"windows_style_flag_with_value",
             {"/Json:1", "/identify"},
             Usage,
             P::UnknownArgument,
             L"/Json:1"},
        Case{"flag_with_value", {"--json=1", "--identify"}, Usage, P::UnknownArgument, L"--json=1"},
        Case{"game_twice",
             {"--game", "a", "--game", "b", "--identify"},
             Usage,
             P::RepeatedOption,
             L"--game"},
        Case{"help_long", {"--help"}, Help}, Case{"help_short", {"-h"}, Help},
        Case{"help_windows", {"/?"}, Help},
        Case{"help_beside_a_command", {"--to", "9.9", "/?"}, Help},
        Case{"game_plain",
             {"--game", "C:\\Games\\StarCraft", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify,
             -1,
             kSc},
        Case{"game_trailing_backslash",
             {"--game", "C:\\Games\\StarCraft\\", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify,
             -1,
             kSc},
        Case{"game_the_executable",
             {"--game=C:\\Games\\StarCraft\\starcraft.EXE", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify,
             -1,
             kSc},
        Case{"game_relative",
             {"--game", "games/sc", "--restore"},
             Command,
             P::Other,
             {},
             C::Restore,
             -1,
             L"C:\\Work\\games\\sc\\"},
        Case{"game_drive_root",
             {"--game", "D:\\", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify,
             -1,
             L"D:\\"},
        Case{"game_unicode",
             {"--game", "D:\\游戏\\星际争霸😀", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify,
             -1,
             fromUtf8("D:\\游戏\\星际争霸😀\\")},
        // The "\\?\" form names what the plain path names; taken off once.
        Case{"game_long_path_form",
             {"--game", "\\\\?\\C:\\Games\\StarCraft", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify,
             -1,
             kSc},
        Case{"game_long_path_form_unc",
             {"--game=\\\\?\\unc\\server\\share\\sc\\", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify,
             -1,
             L"\\\\server\\share\\sc\\"},
        Case{"game_device_path",
             {"--game", "\\\\.\\C:\\Games\\StarCraft", "--identify"},
             Usage,
             P::DevicePath,
             L"--game"},
        Case{"log_globalroot",
             {"--identify", "--log", "\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\x.log"},
             Usage,
             P::DevicePath,
             L"--log"},
        Case{"result_file_volume_guid",
             {"--identify", "--result-file", "\\\\?\\Volume{0123}\\r.json"},
             Usage,
             P::DevicePath,
             L"--result-file"},
        Case{"long_path_form_twice",
             {"--identify", "--game", "\\\\?\\\\\\?\\C:\\Games"},
             Usage,
             P::DevicePath,
             L"--game"},
        Case{"into_slash_device",
             {"--to", "1.14", "--into", "//./C:/copy"},
             Usage,
             P::DevicePath,
             L"--into"},
        Case{"long_path_form_trailing_dot",
             {"--export-registry", "\\\\?\\C:\\Games\\sc.reg."},
             Usage,
             P::LongPathNotNormalised,
             L"--export-registry"},
        Case{"long_path_form_trailing_space",
             {"--identify", "--game", "\\\\?\\C:\\Games\\StarCraft \\"},
             Usage,
             P::LongPathNotNormalised,
             L"--game"},
        Case{"long_path_form_dot_dot",
             {"--identify", "--game", "\\\\?\\C:\\Games\\..\\StarCraft"},
             Usage,
             P::LongPathNotNormalised,
             L"--game"},
        Case{"long_path_form_single_dot",
             {"--identify", "--log", "\\\\?\\C:\\.\\x.log"},
             Usage,
             P::LongPathNotNormalised,
             L"--log"},
        Case{"long_path_form_slash",
             {"--identify", "--game", "\\\\?\\C:\\Games/StarCraft"},
             Usage,
             P::LongPathNotNormalised,
             L"--game"},
        Case{"long_path_form_unc_without_share",
             {"--identify", "--game", "\\\\?\\UNC\\server"},
             Usage,
             P::LongPathNotNormalised,
             L"--game"},
        Case{"game_quoted_backslash",
             {"--game", kQuotedBackslash},
             Usage,
             P::QuoteInPath,
             L"--game"},
        Case{"lang_with_a_command",
             {"--lang", "zh-Hant", "--identify"},
             Command,
             P::Other,
             {},
             C::Identify},
        Case{
            "lang_unknown", {"--lang", "zh-TW", "--identify"}, Usage, P::UnknownLanguage, L"zh-TW"},
        Case{"lang_missing_value", {"--identify", "--lang"}, Usage, P::MissingValue, L"--lang"},
        Case{"lang_takes_next_option", {"--lang", "--identify"}, Usage, P::MissingValue, L"--lang"},
        Case{"lang_twice",
             {"--lang", "zh-Hans", "--lang=zh-Hant", "--restore"},
             Usage,
             P::RepeatedOption,
             L"--lang"},
        Case{"lang_alone_is_no_command", {"--lang", "zh-Hant"}, Usage, P::NoCommand},
        Case{"start_alone", {"--start"}, Command, P::Other, {}, C::Start},
        Case{"export_registry",
             {"--export-registry", "sc.reg"},
             Command,
             P::Other,
             {},
             C::ExportRegistry},
        Case{"export_registry_missing_value",
             {"--export-registry"},
             Usage,
             P::MissingValue,
             L"--export-registry"},
        Case{"export_registry_beside_import",
             {"--export-registry", "sc.reg", "--import-registry"},
             Usage,
             P::SeveralCommands},
        Case{"export_registry_quote",
             {"--export-registry", "C:\\out\" --start"},
             Usage,
             P::QuoteInPath,
             L"--export-registry"},
        Case{"start_after_to", {"--to", "1.16.1", "--start"}, Command, P::Other, {}, C::To, 12},
        Case{"start_twice", {"--start", "--start"}, Usage, P::RepeatedOption, L"--start"},
        Case{"dry_run_to", {"--dry-run", "--to", "1.14"}, Command, P::Other, {}, C::To, 7},
        Case{"dry_run_restore", {"--restore", "--dry-run"}, Command, P::Other, {}, C::Restore},
        Case{"dry_run_identify",
             {"--dry-run", "--identify"},
             Usage,
             P::DryRunWithoutChange,
             L"--dry-run"},
        Case{
            "dry_run_start", {"--dry-run", "--start"}, Usage, P::DryRunWithoutChange, L"--dry-run"},
        Case{"dry_run_alone", {"--dry-run"}, Usage, P::NoCommand},
        Case{"log_missing_value", {"--identify", "--log"}, Usage, P::MissingValue, L"--log"},
        Case{"log_takes_next_option", {"--log", "--identify"}, Usage, P::MissingValue, L"--log"},
        Case{"log_twice",
             {"--log", "a", "--log", "b", "--identify"},
             Usage,
             P::RepeatedOption,
             L"--log"},
        Case{"start_after_into",
             {"--to", "1.14", "--into", "D:\\SC2", "--start"},
             Command,
             P::Other,
             {},
             C::To,
             7},
        Case{"result_file_quote",
             {"--identify", "--result-file=C:\\out\"x"},
             Usage,
             P::QuoteInPath,
             L"--result-file"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Everything a parse holds, as one text to compare.
std::string described(const ParsedArguments& parsed) {
    // Absent and empty must not look alike, or two different parses would compare equal: a missing
    // value is written "-" and an empty one "[]".
    std::string text;
    const auto wide = [&](const std::optional<std::wstring>& value) {
        text += value ? "[" + toUtf8(*value) + "]" : std::string("-");
        text += " ";
    };
    if (std::holds_alternative<HelpRequest>(parsed)) return "help";
    if (const auto* version = std::get_if<VersionRequest>(&parsed))
        return version->json ? "version json" : "version";
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        // Starts with the reason's code, which the spelling test looks for at the front of the
        // text. The fields after it are what a failed run still needs to report properly: command,
        // JSON, result file and log.
        text = "usage " + std::string(operations::reasonCode(usageReason(error->problem))) + " ";
        // The subject is a plain string, so it arrives in the lambda as a present value; an error
        // without a subject reads "[]", not "-".
        wide(error->subject);
        wide(error->detail);
        // The command is optional here, since an error can occur before or without one being
        // named.
        text += error->kind ? std::string(commandCode(*error->kind)) : "-";
        text += error->json ? " json " : " ";
        wide(error->resultFile);
        wide(error->logFile);
        return text;
    }
    // The other three outcomes have returned by now, so the variant holds a request.
    const auto& r = std::get<CommandRequest>(parsed);
    text = std::string(commandCode(r.kind)) + " " + std::to_string(r.levelIndex) + " ";
    // Pointers, so that the optionals are not copied. The order is part of the text and both sides
    // of a comparison use it; a new path option has to be added here, or a difference in it goes
    // unnoticed.
    for (const auto* value : {&r.gameDir, &r.resultFile, &r.resultPipe, &r.expectFolder, &r.logFile,
                              &r.intoDir, &r.exportFile})
        wide(*value);
    // One digit for each flag, in this order. "--log=k.jsonl --start" gives "start -1 - - - -
    // [C:\Work\k.jsonl] - - 00010 -": no level, the fifth path set, the fourth flag set and no
    // script.
    for (bool flag : {r.json, r.noBackupOk, r.uncheckedOk, r.start, r.dryRun})
        text += flag ? "1" : "0";
    text += r.script ? (*r.script == texts::Script::Traditional ? " hant" : " hans") : " -";
    return text;
}

// Windows' spellings and any case give exactly the parse of the "--" form, in every build.
TEST(ArgumentsSpellingTest, SlashColonSingleDashAndAnyCaseParseAsTheDoubleDashForm) {
    // Each row is parsed twice, once as typed and once in the "--" form, and the two descriptions
    // must be the same text. Errors are compared the same way, so a wrong level or a repeated
    // option has to be reported alike in both spellings.
    const auto levels = levelSpellings();
    const struct {
        std::vector<std::string> spelt;
        std::vector<std::string> canonical;
    } rows[] = {
        {{"/to", "1.14"}, {"--to", "1.14"}},
        {{"/to:1.14"}, {"--to=1.14"}},
        {{"/TO", "1.14"}, {"--to", "1.14"}},
        {{"-to", "1.14", "-Start"}, {"--to", "1.14", "--start"}},
        {{"--IDENTIFY"}, {"--identify"}},
        {{"/Identify", "/JSON"}, {"--identify", "--json"}},
        {{"/game", "C:\\Games\\M", "/identify"}, {"--game", "C:\\Games\\M", "--identify"}},
        {{"/game:C:\\Games\\M", "/identify"}, {"--game=C:\\Games\\M", "--identify"}},
        {{"-Game=D:\\SC", "-Restore", "-Dry-Run"}, {"--game", "D:\\SC", "--restore", "--dry-run"}},
        {{"/lang:zh-Hant", "/identify"}, {"--lang", "zh-Hant", "--identify"}},
        {{"/Result-File", "r.json", "/to", "1.14"}, {"--result-file", "r.json", "--to", "1.14"}},
        {{"/log", "k.jsonl", "/start"}, {"--log=k.jsonl", "--start"}},
        {{"/to", "1.14", "/into", "D:\\SC2"}, {"--to", "1.14", "--into", "D:\\SC2"}},
        {{"/export-registry", "sc.reg"}, {"--export-registry", "sc.reg"}},
        {{"/restore", "/unchecked-ok"}, {"--restore", "--unchecked-ok"}},
        {{"/to", "1.14", "/no-backup-ok"}, {"--to", "1.14", "--no-backup-ok"}},
        {{"/help"}, {"--help"}},
        {{"/?"}, {"--help"}},
        {{"-h"}, {"--help"}},
        {{"/Version"}, {"--version"}},
        {{"/version", "/json"}, {"--version", "--json"}},
        // The value after an option is its value, whatever it looks like.
        {{"/game", "/identify"}, {"--game", "/identify"}},
        {{"/to", "/json"}, {"--to", "/json"}},
        {{"/game", "--identify"}, {"--game", "--identify"}},
        // Usage errors keep what the script asked for, in either spelling.
        {{"/json", "/result-file", "C:\\r.json", "/to", "9.9"},
         {"--json", "--result-file", "C:\\r.json", "--to", "9.9"}},
        {{"/JSON", "/log:k.jsonl", "/identify", "/restore"},
         {"--json", "--log", "k.jsonl", "--identify", "--restore"}},
        {{"/game", "C:\\x\" /identify"}, {"--game", "C:\\x\" /identify"}},
        {{"/to"}, {"--to"}},
        {{"/game", "a", "/GAME", "b", "/identify"}, {"--game", "a", "--game", "b", "--identify"}},
    };
    for (const auto& row : rows) {
        // The arguments joined with spaces, so that a failure shows the command line it belongs
        // to.
        std::string joined;
        for (const std::string& argument : row.spelt) joined += argument + " ";
        SCOPED_TRACE(joined);
        const std::string spelt = described(parseArguments(row.spelt, levels, fakeFullPath));
        EXPECT_EQ(spelt, described(parseArguments(row.canonical, levels, fakeFullPath)));
        // Two refusals for the same reason would compare equal and prove nothing about the
        // spelling, so no row may end in one with the code bad-arguments. Rows that expect a usage
        // error have a more specific reason.
        EXPECT_EQ(spelt.rfind("usage bad-arguments", 0), std::string::npos) << spelt;
    }
    // A few of them in full, so that the table cannot agree on a wrong parse.
    auto to = parseArguments(std::vector<std::string>{"/to", "1.14"}, levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(to));
    // "1.14" is index 7, as in the table above, here reached through "/to".
    EXPECT_EQ(std::get<CommandRequest>(to).levelIndex, 7);
    auto game = parseArguments(std::vector<std::string>{"/game", "C:\\Games\\M", "/identify"},
                               levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(game));
    // The folder form with its trailing backslash, although the path was typed without one.
    EXPECT_EQ(std::get<CommandRequest>(game).gameDir, L"C:\\Games\\M\\");
    auto quote = parseArguments(std::vector<std::string>{"/game", "C:\\x\" /identify"}, levels,
                                fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<UsageError>(quote));
    // The value holds a double quote, which is what remains when a quoted path ends in a backslash
    // and Windows' rules run it together with the next argument. The problem is named as such, not
    // as a missing command.
    EXPECT_EQ(std::get<UsageError>(quote).problem, UsageProblem::QuoteInPath);
    auto json =
        parseArguments(std::vector<std::string>{"/JSON", "/to", "9.9"}, levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<UsageError>(json));
    // "/JSON" is honoured even though the level after it is wrong, so a script that asked for JSON
    // gets its error in that form.
    EXPECT_TRUE(std::get<UsageError>(json).json);
    // requestedScript and asksOnlyForTheWindowIn take the raw arguments, not a parse, so their
    // handling of Windows' spellings needs its own check.
    EXPECT_EQ(requestedScript(std::vector<std::string>{"/LANG:zh-hant", "/identify"}),
              texts::Script::Traditional);
    EXPECT_TRUE(asksOnlyForTheWindowIn(std::vector<std::string>{"/lang", "zh-Hant"}));
}

// Only what spells an option is rewritten: values, paths and strays stay as typed.
TEST(ArgumentsSpellingTest, OnlyOptionsAreRewritten) {
    // An option that takes a value is joined to it with "=": "/to", "1.14" become the single
    // "--to=1.14". That keeps a value such as "/Games/SC" from being read as an option later. With
    // nothing after it, "/game" becomes a bare "--game", without the sign. "/json:" does become
    // "--json=", though the flag takes no value, and unknown words such as "/home/x" or "/-x" pass
    // through untouched.
    const struct {
        std::vector<std::wstring> typed;
        std::vector<std::wstring> canonical;
    } rows[] = {
        {{L"/to", L"1.14"}, {L"--to=1.14"}},
        {{L"-TO:1.14"}, {L"--to=1.14"}},
        {{L"/game", L"/Games/SC", L"-Identify"}, {L"--game=/Games/SC", L"--identify"}},
        {{L"/home/x", L"1.14", L"--", L"-", L"/"}, {L"/home/x", L"1.14", L"--", L"-", L"/"}},
        {{L"/json:", L"/lang=zh-Hant"}, {L"--json=", L"--lang=zh-Hant"}},
        {{L"/-x", L"/?", L"-?"}, {L"/-x", L"--help", L"--help"}},
        {{L"/game"}, {L"--game"}},
        {{L"/游戏"}, {L"/游戏"}},
    };
    for (const auto& row : rows) {
        std::vector<std::wstring> canonical;
        // The result may be shorter than the input, because an option and its value become one
        // entry.
        for (const auto& argument : canonicalArguments(row.typed))
            canonical.push_back(argument.canonical);
        // Whole lists are compared, so a lost, added or reordered argument fails as well as a
        // misspelt one. The message takes the first typed argument, so a row needs at least one.
        EXPECT_EQ(canonical, row.canonical) << toUtf8(row.typed.front());
    }
}

TEST(ArgumentsOptionsTest, OptionsAreCarriedAndPathsMadeFull) {
    const auto levels = levelSpellings();
    // Mixes flags with options that take a value. "sc 1.16.1" is a level's caption in lower case
    // and has to stay one argument despite its space.
    const std::vector<std::string> arguments{"--json",         "--result-file", "out\\r.json",
                                             "--no-backup-ok", "--to",          "sc 1.16.1"};
    auto parsed = parseArguments(arguments, levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
    const auto& request = std::get<CommandRequest>(parsed);
    EXPECT_TRUE(request.json);
    EXPECT_TRUE(request.noBackupOk);
    // Relative in the arguments, full in the request: the fake puts C:\Work in front. As a file it
    // gets no trailing backslash.
    EXPECT_EQ(request.resultFile, L"C:\\Work\\out\\r.json");
    // What was not asked for stays unset, so later code can tell "no folder given" from a folder.
    EXPECT_FALSE(request.gameDir.has_value());
    EXPECT_FALSE(request.uncheckedOk);

    // The two consent flags are checked against each other: the first request has just noBackupOk,
    // this one just uncheckedOk, so neither can stand in for the other.
    const std::vector<std::string> restore{"--restore", "--unchecked-ok"};
    auto restoreParsed = parseArguments(restore, levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(restoreParsed));
    EXPECT_TRUE(std::get<CommandRequest>(restoreParsed).uncheckedOk);
    EXPECT_FALSE(std::get<CommandRequest>(restoreParsed).noBackupOk);
}

// The window's options for its elevated copy: a pipe of the window's own
// form only (never a file to write to), and the folder's identity.
TEST(ArgumentsOptionsTest, TheElevatedCopysPipeAndFolderAreCarriedAndAnyOtherPipeRefused) {
    const auto levels = levelSpellings();
    // The accepted form: the pipe prefix, the program's name and 32 lower-case hexadecimal digits.
    // It begins with "\\.\", which --game, --log and the other path options refuse as a device
    // path, so this option has to be judged by its own rule.
    const std::string pipe = "\\\\.\\pipe\\korvelle-00112233445566778899aabbccddeeff";
    auto parsed = parseArguments(
        std::vector<std::string>{"--result-pipe", pipe, "--expect-folder", "12:34", "--restore"},
        levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
    // Carried over unchanged, since the name has to match the pipe the window opened.
    EXPECT_EQ(std::get<CommandRequest>(parsed).resultPipe, fromUtf8(pipe));
    EXPECT_EQ(std::get<CommandRequest>(parsed).expectFolder, L"12:34");
    // One miss for each part of the rule: an ordinary file, a pipe with another name, a last digit
    // that is not hexadecimal ("g"), and one digit too many.
    for (const std::string& other :
         {std::string("C:\\Windows\\win.ini"), std::string("\\\\.\\pipe\\other"),
          pipe.substr(0, pipe.size() - 1) + "g", pipe + "0"}) {
        SCOPED_TRACE(other);
        auto refused = parseArguments(std::vector<std::string>{"--result-pipe", other, "--restore"},
                                      levels, fakeFullPath);
        // That the pipe is refused is what matters; which problem is named is left open here.
        EXPECT_TRUE(std::holds_alternative<UsageError>(refused));
    }
}

// --start and --dry-run are flags beside a command and do not count as a second one, so "--to"
// stays the kind with both set. With no other command, "--start" becomes the command itself.
TEST(ArgumentsOptionsTest, StartAndDryRunAreStepsBesideTheCommand) {
    const auto levels = levelSpellings();
    const std::vector<std::string> arguments{"--dry-run", "--to", "1.14", "--start"};
    auto parsed = parseArguments(arguments, levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
    const auto& request = std::get<CommandRequest>(parsed);
    EXPECT_EQ(request.kind, CommandKind::To);
    EXPECT_TRUE(request.start);
    EXPECT_TRUE(request.dryRun);
    auto alone = parseArguments(std::vector<std::string>{"--start"}, levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(alone));
    // The flag is set even when starting is the whole command, so code that looks at the flag
    // alone sees both cases.
    EXPECT_TRUE(std::get<CommandRequest>(alone).start);
    EXPECT_FALSE(std::get<CommandRequest>(alone).dryRun);
    EXPECT_EQ(commandCode(CommandKind::Start), "start");

    auto exported = parseArguments(std::vector<std::string>{"--export-registry", "out/sc.reg"},
                                   levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(exported));
    // An export names a file: the slash is turned and the path made full, but no backslash is
    // added at the end.
    EXPECT_EQ(std::get<CommandRequest>(exported).exportFile, L"C:\\Work\\out\\sc.reg");

    // The log is kept for a usage error too: every run is logged.
    auto logged = parseArguments(std::vector<std::string>{"--log", "logs/k.jsonl", "--start"},
                                 levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(logged));
    // In a request the log's path is already full.
    EXPECT_EQ(std::get<CommandRequest>(logged).logFile, L"C:\\Work\\logs\\k.jsonl");
    auto wrong = parseArguments(std::vector<std::string>{"--log", "k.jsonl", "--frobnicate"},
                                levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<UsageError>(wrong));
    // In a usage error the path is kept as typed, not made full: "k.jsonl" here, against the full
    // "C:\Work\logs\k.jsonl" in the request above.
    EXPECT_EQ(std::get<UsageError>(wrong).logFile, L"k.jsonl");
}

// --lang picks the script for the command's words and, alone, for the window; the codes
// and the JSON keys are not words and stay as they are.
TEST(ArgumentsOptionsTest, LangChoosesTheScript) {
    const auto levels = levelSpellings();
    // For each command line, the script asked for and whether it asks for nothing but the window.
    // The second is true just for a valid --lang on its own: a command beside it, an unknown
    // language such as "en", a missing value or no arguments at all make it false.
    const struct {
        std::vector<std::string> arguments;
        std::optional<texts::Script> requested;
        bool windowOnly;
    } rows[] = {
        {{"--lang", "zh-Hant"}, texts::Script::Traditional, true},
        {{"--lang=ZH-HANS"}, texts::Script::Simplified, true},
        {{"--lang", "zh-Hant", "--identify"}, texts::Script::Traditional, false},
        {{"--identify", "--lang=zh-Hans"}, texts::Script::Simplified, false},
        // A usage error in the chosen script: "--lang zh-Hant --to 9.9".
        {{"--lang", "zh-Hant", "--to", "9.9"}, texts::Script::Traditional, false},
        {{"--lang", "en"}, std::nullopt, false},
        {{"--lang"}, std::nullopt, false},
        {{"--identify"}, std::nullopt, false},
        {{}, std::nullopt, false},
    };
    for (const auto& row : rows) {
        std::string joined;
        for (const std::string& argument : row.arguments) joined += argument + " ";
        // Asked of the raw arguments, so the script is known even where the parse fails, as with
        // "--to 9.9"; otherwise that error could not be worded in the chosen script.
        EXPECT_EQ(requestedScript(row.arguments), row.requested) << joined;
        EXPECT_EQ(asksOnlyForTheWindowIn(row.arguments), row.windowOnly) << joined;
    }
    // The language in lower case, after the command: neither its case nor its place matters, and
    // the level beside it is still read.
    auto parsed = parseArguments(std::vector<std::string>{"--to", "1.14", "--lang", "zh-hant"},
                                 levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
    EXPECT_EQ(std::get<CommandRequest>(parsed).script, texts::Script::Traditional);
    EXPECT_EQ(std::get<CommandRequest>(parsed).levelIndex, 7);
}

// The options stand before the argument that is wrong, and the error must carry them, or a script
// waiting for a JSON result file would get neither.
TEST(ArgumentsOptionsTest, AUsageErrorKeepsWhatTheScriptAskedFor) {
    const auto levels = levelSpellings();
    const std::vector<std::string> arguments{"--json", "--result-file", "C:\\r.json", "--to",
                                             "9.9"};
    auto parsed = parseArguments(arguments, levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    const auto& error = std::get<UsageError>(parsed);
    EXPECT_TRUE(error.json);
    EXPECT_EQ(error.resultFile, L"C:\\r.json");
    // The command is known although its level is not: "--to" was understood and only "9.9" was
    // refused.
    EXPECT_EQ(error.kind, CommandKind::To);
}

// Every --game a usage error was given is kept, so that the result file and
// the log it still writes are guarded from each of those folders' files.
TEST(ArgumentsOptionsTest, AUsageErrorKeepsEveryGameFolderGiven) {
    const auto levels = levelSpellings();
    // Wrong in two ways at once: --game is given twice, and 9.99 is no level. The second folder
    // comes in the "\\?\" form and as the program's path, and the log points at the first folder's
    // StarCraft.exe.
    auto parsed = parseArguments(
        std::vector<std::string>{"--game", "C:\\g", "--game=\\\\?\\D:\\h\\StarCraft.exe", "--to",
                                 "9.99", "--log", "\\\\?\\C:\\g\\StarCraft.exe"},
        levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    const auto& error = std::get<UsageError>(parsed);
    // With both mistakes present, the repeated option is the one reported.
    EXPECT_EQ(error.problem, UsageProblem::RepeatedOption);
    // At this stage the "\\?\" prefix is gone, but nothing else has changed: the first has no
    // trailing backslash and the second still ends in the program's name.
    EXPECT_EQ(error.gameDirs, (std::vector<std::wstring>{L"C:\\g", L"D:\\h\\StarCraft.exe"}));
    // The prefix is taken off here too, so the log is spelt like the game's own file and can be
    // compared with it.
    EXPECT_EQ(error.logFile, L"C:\\g\\StarCraft.exe");
    // gameFoldersOf finishes the work: "C:\g" gains its backslash and "D:\h\StarCraft.exe" is cut
    // back to "D:\h\". Both folders are there, in the order given.
    EXPECT_EQ(gameFoldersOf(parsed, fakeFullPath),
              (std::vector<std::wstring>{L"C:\\g\\", L"D:\\h\\"}));

    auto unknownLevel = parseArguments(std::vector<std::string>{"--game", "C:\\g", "--to", "9.99"},
                                       levels, fakeFullPath);
    // A single --game beside an unknown level: the folder is reported for this kind of error as
    // well, not just for a repeated option.
    EXPECT_EQ(gameFoldersOf(unknownLevel, fakeFullPath), std::vector<std::wstring>{L"C:\\g\\"});
    auto request = parseArguments(std::vector<std::string>{"--game", "C:\\g", "--identify"}, levels,
                                  fakeFullPath);
    // For a request the same call gives its one folder, so callers need not ask which outcome they
    // hold.
    EXPECT_EQ(gameFoldersOf(request, fakeFullPath), std::vector<std::wstring>{L"C:\\g\\"});
}

// Each path option reads the "\\?\" form as the plain path.
TEST(ArgumentsOptionsTest, EveryPathOptionTakesTheLongPathFormOffOnce) {
    const auto levels = levelSpellings();
    // Three options at once, with the value both as a separate argument and after "=", since the
    // prefix has to go in either form.
    auto parsed = parseArguments(
        std::vector<std::string>{"--to", "1.14", "--into", "\\\\?\\D:\\copy", "--log",
                                 "\\\\?\\C:\\logs\\k.log", "--result-file=\\\\?\\C:\\r.json"},
        levels, fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
    const auto& request = std::get<CommandRequest>(parsed);
    // --into names a folder and gains a trailing backslash; the log and the result file below are
    // files and do not.
    EXPECT_EQ(request.intoDir, L"D:\\copy\\");
    EXPECT_EQ(request.logFile, L"C:\\logs\\k.log");
    EXPECT_EQ(request.resultFile, L"C:\\r.json");
    auto exported = parseArguments(
        std::vector<std::string>{"--export-registry", "\\\\?\\UNC\\pc\\share\\sc.reg"}, levels,
        fakeFullPath);
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(exported));
    // The network variant needs more than cutting four characters: "\\?\UNC\pc\share" has to
    // become "\\pc\share", with the two leading backslashes put back.
    EXPECT_EQ(std::get<CommandRequest>(exported).exportFile, L"\\\\pc\\share\\sc.reg");
    // The parser's problems and the reasons shown to the user are separate enumerations; these two
    // path refusals must each keep a reason of their own and not share a general one.
    EXPECT_EQ(usageReason(UsageProblem::DevicePath), operations::Reason::DevicePath);
    EXPECT_EQ(usageReason(UsageProblem::LongPathNotNormalised),
              operations::Reason::LongPathNotNormalised);
}

}  // namespace
}  // namespace korvelle::command_line

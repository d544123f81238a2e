#include "command_line/command_arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

#include "command_line/canonical_arguments.h"
#include "command_line/path_argument.h"
#include "option_names/option_names.h"
#include "switching/game_paths.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::fromUtf8;
using utf8::toUtf8;
namespace {

struct CommandOption {
    CommandKind kind;
    std::string_view name;
    std::string_view code;
};

constexpr std::array<CommandOption, 5> kCommands{{
    {CommandKind::Identify, "--identify", "identify"},
    {CommandKind::To, option_names::kTo.utf8(), "to"},
    {CommandKind::Restore, option_names::kRestore.utf8(), "restore"},
    {CommandKind::ImportRegistry, option_names::kImportRegistry.utf8(), "import-registry"},
    {CommandKind::ExportRegistry, "--export-registry", "export-registry"},
}};

// Options whose value is a path, where a '"' can only be a quoting slip.
constexpr std::array<std::string_view, 5> kPathOptions{option_names::kGame.utf8(), "--result-file",
                                                       "--into", "--export-registry", "--log"};

wchar_t foldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// An option's name as the texts say it; the names are ASCII.
std::wstring nameOf(std::string_view option) { return {option.begin(), option.end()}; }
template <std::size_t N>
std::wstring wide(const option_names::OptionName<N>& option) {
    return std::wstring(option.text());
}

// Only the window's own pipe: "\\.\pipe\korvelle-" and 32 hexadecimal digits,
// so that the option can name nothing else to write to.
bool isResultPipeName(const std::string& name) {
    constexpr std::string_view kPrefix = "\\\\.\\pipe\\korvelle-";
    if (name.size() != kPrefix.size() + 32 || name.compare(0, kPrefix.size(), kPrefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), name.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool equalIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return foldAscii(x) == foldAscii(y); });
}

namespace {

// Where a value stands: its argument, and where in it the value starts
// (after "--option=", which is ASCII in both forms).
struct ValueAt {
    size_t index;
    size_t offset;
};

std::string_view utf8Value(const Arguments& arguments, ValueAt at) {
    return std::string_view(arguments.utf8(at.index)).substr(at.offset);
}

std::wstring givenValue(const Arguments& arguments, ValueAt at) {
    return arguments.given(at.index).substr(at.offset);
}

// Every value given to `option`, as "--option value" or "--option=value".
// A value option at the very end has none: nullopt in its place.
std::vector<std::optional<ValueAt>> valuesOf(const Arguments& arguments, std::string_view option) {
    std::vector<std::optional<ValueAt>> values;
    const std::string withEquals = std::string(option) + "=";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments.utf8(i);
        if (argument == option) {
            if (i + 1 < arguments.size()) {
                values.emplace_back(ValueAt{++i, 0});
            } else {
                values.emplace_back(std::nullopt);
            }
        } else if (argument.rfind(withEquals, 0) == 0) {
            values.emplace_back(ValueAt{i, withEquals.size()});
        }
    }
    return values;
}

// The value the parser took for an option it counted once: the same
// argument, as given. (The parser succeeded, so the option stands once and
// no value begins with "--": the scan cannot read the arguments otherwise.)
std::wstring givenValueOf(const Arguments& arguments, std::string_view option) {
    for (const auto& at : valuesOf(arguments, option)) {
        if (at) return givenValue(arguments, *at);
    }
    return {};
}

// A path option's value, as the command reads it: its "\\?\" taken off.
// nullopt for a path no command may use.
std::optional<std::wstring> readablePath(const std::wstring& value) {
    auto read = readPathArgument(value);
    if (const auto* path = std::get_if<std::wstring>(&read)) return *path;
    return std::nullopt;
}

// givenValueOf for a path option whose value was checked: its readable form.
std::wstring givenPathOf(const Arguments& arguments, std::string_view option) {
    const std::wstring value = givenValueOf(arguments, option);
    return readablePath(value).value_or(value);
}

// The argument the parser left over, as it was typed.
std::wstring typedArgument(const Arguments& arguments, const std::string& utf8) {
    const auto& all = arguments.utf8();
    const auto found = std::find(all.begin(), all.end(), utf8);
    return found != all.end() ? arguments.typed(static_cast<size_t>(found - all.begin()))
                              : fromUtf8(utf8);
}

// What can be read of the arguments whatever else is wrong with them.
UsageError usageError(UsageProblem problem, std::wstring subject, const Arguments& arguments,
                      std::wstring detail = {}) {
    UsageError error{problem, std::move(subject), std::move(detail)};
    const auto& all = arguments.utf8();
    error.json = std::find(all.begin(), all.end(), "--json") != all.end();
    int commands = 0;
    for (const CommandOption& command : kCommands) {
        const bool given = std::any_of(all.begin(), all.end(), [&](const std::string& a) {
            return a == command.name || a.rfind(std::string(command.name) + "=", 0) == 0;
        });
        if (given) {
            ++commands;
            error.kind = command.kind;
        }
    }
    if (commands != 1) error.kind.reset();
    // A path as a command would read it; nothing for one it could not use.
    const auto pathAt = [&](const std::optional<ValueAt>& at) -> std::optional<std::wstring> {
        if (!at) return std::nullopt;
        const std::string_view value = utf8Value(arguments, *at);
        if (value.empty() || value.rfind("--", 0) == 0 || value.find('"') != std::string_view::npos)
            return std::nullopt;
        return readablePath(givenValue(arguments, *at));
    };
    const auto resultFiles = valuesOf(arguments, "--result-file");
    if (resultFiles.size() == 1) error.resultFile = pathAt(resultFiles[0]);
    const auto logFiles = valuesOf(arguments, "--log");
    if (logFiles.size() == 1) error.logFile = pathAt(logFiles[0]);
    // However many: each names a folder whose files nothing may be written over.
    for (const auto& at : valuesOf(arguments, option_names::kGame.utf8())) {
        if (auto folder = pathAt(at)) error.gameDirs.push_back(std::move(*folder));
    }
    return error;
}

// The parser refused the arguments: name the fault in our words where we can.
UsageError explainParseFailure(const Arguments& arguments, const CLI::ParseError& e) {
    for (std::string_view option : kValueOptions) {
        for (const auto& value : valuesOf(arguments, option)) {
            if (!value || utf8Value(arguments, *value).empty()) {
                return usageError(UsageProblem::MissingValue, nameOf(option), arguments);
            }
        }
    }
    // A flag given a value: "--json=1".
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments.utf8(i);
        const size_t equals = argument.find('=');
        if (argument.rfind("--", 0) != 0 || equals == std::string::npos) continue;
        // A value option's "--game=D:\SC" is no fault.
        const std::string_view name = std::string_view(argument).substr(0, equals);
        if (std::find(kValueOptions.begin(), kValueOptions.end(), name) == kValueOptions.end())
            return usageError(UsageProblem::UnknownArgument, arguments.typed(i), arguments);
    }
    // The parser's own words, in UTF-8.
    return usageError(UsageProblem::Other, {}, arguments, fromUtf8(e.what()));
}

bool isAbsentOrOptionLike(std::string_view value) {
    return value.empty() || value.rfind("--", 0) == 0;
}

}  // namespace

std::string_view commandCode(CommandKind kind) {
    if (kind == CommandKind::Start) return "start";
    for (const CommandOption& command : kCommands) {
        if (command.kind == kind) return command.code;
    }
    return {};
}

operations::Reason usageReason(UsageProblem problem) {
    using operations::Reason;
    switch (problem) {
        case UsageProblem::NoCommand:
            return Reason::NoCommand;
        case UsageProblem::SeveralCommands:
            return Reason::SeveralCommands;
        case UsageProblem::UnknownArgument:
            return Reason::UnknownArgument;
        case UsageProblem::MissingValue:
            return Reason::MissingValue;
        case UsageProblem::RepeatedOption:
            return Reason::RepeatedOption;
        case UsageProblem::UnknownLevel:
            return Reason::UnknownLevel;
        case UsageProblem::QuoteInPath:
            return Reason::QuoteInPath;
        case UsageProblem::UnknownLanguage:
            return Reason::UnknownLanguage;
        case UsageProblem::IntoWithoutTo:
            return Reason::IntoWithoutTo;
        case UsageProblem::DryRunWithoutChange:
            return Reason::DryRunNeedsToOrRestore;
        case UsageProblem::DevicePath:
            return Reason::DevicePath;
        case UsageProblem::LongPathNotNormalised:
            return Reason::LongPathNotNormalised;
        case UsageProblem::Other:
            break;
    }
    return Reason::BadArguments;
}

std::optional<int> findLevel(std::wstring_view spelling, std::span<const LevelSpelling> levels) {
    for (const LevelSpelling& level : levels) {
        if (equalIgnoringAsciiCase(spelling, level.label) ||
            equalIgnoringAsciiCase(spelling, level.caption)) {
            return level.index;
        }
    }
    return std::nullopt;
}

std::wstring gameFolderFromArgument(const std::wstring& value, const MakeFullPath& makeFull) {
    std::wstring folder = makeFull(value);
    while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
    // A path to the executable names its folder.
    constexpr std::wstring_view kExe = switching::game_paths::kGameExe;
    const size_t leafStart = folder.find_last_of(L'\\');
    if (leafStart != std::wstring::npos &&
        equalIgnoringAsciiCase(std::wstring_view(folder).substr(leafStart + 1), kExe)) {
        folder.erase(leafStart);
    }
    return folder + L'\\';
}

Arguments::Arguments(const std::vector<std::wstring>& typed) {
    for (CanonicalArgument& argument : canonicalArguments(typed)) {
        utf8_.push_back(toUtf8(argument.canonical));
        given_.push_back(std::move(argument.canonical));
        typed_.push_back(std::move(argument.typed));
    }
}

Arguments::Arguments(const std::vector<std::string>& utf8)
    : Arguments([&] {
          std::vector<std::wstring> typed;
          for (const std::string& argument : utf8) typed.push_back(fromUtf8(argument));
          return typed;
      }()) {}

std::optional<texts::Script> requestedScript(const Arguments& arguments) {
    const auto values = valuesOf(arguments, "--lang");
    if (values.empty() || !values.back()) return std::nullopt;
    return texts::scriptForTag(utf8Value(arguments, *values.back()));
}

OutputOptions outputOptions(const Arguments& arguments) {
    const auto& all = arguments.utf8();
    return {std::find(all.begin(), all.end(), "--json") != all.end(),
            !valuesOf(arguments, "--result-file").empty(),
            !valuesOf(arguments, option_names::kResultPipe.utf8()).empty(),
            std::find(all.begin(), all.end(), "--quiet") != all.end()};
}

bool asksOnlyForTheWindowIn(const Arguments& arguments) {
    const auto& all = arguments.utf8();
    // "--lang zh-Hant" is one argument by now: "--lang=zh-Hant".
    const bool onlyLang = all.size() == 1 && all[0].rfind("--lang=", 0) == 0;
    return onlyLang && requestedScript(arguments).has_value();
}

ParsedArguments parseArguments(const Arguments& arguments, std::span<const LevelSpelling> levels,
                               const MakeFullPath& makeFull) {
    const auto& all = arguments.utf8();
    // Help wins over whatever else is there ("/?" and "-h" are spelt "--help" by now).
    if (std::find(all.begin(), all.end(), "--help") != all.end()) return HelpRequest{};
    // Like help, whatever else is there: a script asks which tool it has.
    if (std::find(all.begin(), all.end(), "--version") != all.end())
        return VersionRequest{std::find(all.begin(), all.end(), "--json") != all.end()};
    // Checked first: the quote swallows the arguments after it, so anything
    // else reported would mislead.
    for (std::string_view option : kPathOptions) {
        for (const auto& value : valuesOf(arguments, option)) {
            if (value && utf8Value(arguments, *value).find('"') != std::string_view::npos) {
                return usageError(UsageProblem::QuoteInPath, nameOf(option), arguments,
                                  givenValue(arguments, *value));
            }
        }
    }
    for (std::string_view option : kPathOptions) {
        for (const auto& value : valuesOf(arguments, option)) {
            if (!value) continue;
            const std::wstring given = givenValue(arguments, *value);
            const auto read = readPathArgument(given);
            if (const auto* refusal = std::get_if<PathRefusal>(&read)) {
                return usageError(*refusal == PathRefusal::DevicePath
                                      ? UsageProblem::DevicePath
                                      : UsageProblem::LongPathNotNormalised,
                                  nameOf(option), arguments, given);
            }
        }
    }

    CLI::App parser;
    parser.set_help_flag();
    // Every build reads the same arguments: Windows' forms were made ours already.
    parser.allow_windows_style_options(false);
    parser.allow_extras();
    std::string game, level, resultFile, language, into, resultPipe, expectFolder, exportFile,
        logFile;
    auto takeLast = CLI::MultiOptionPolicy::TakeLast;
    CLI::Option* gameOption = parser.add_option(std::string(option_names::kGame.utf8()), game)
                                  ->multi_option_policy(takeLast);
    CLI::Option* resultOption =
        parser.add_option("--result-file", resultFile)->multi_option_policy(takeLast);
    CLI::Option* languageOption =
        parser.add_option("--lang", language)->multi_option_policy(takeLast);
    CLI::Option* intoOption = parser.add_option("--into", into)->multi_option_policy(takeLast);
    // Internal, from the window to its elevated copy; not in the help.
    CLI::Option* pipeOption =
        parser.add_option(std::string(option_names::kResultPipe.utf8()), resultPipe)
            ->multi_option_policy(takeLast);
    CLI::Option* expectOption =
        parser.add_option(std::string(option_names::kExpectFolder.utf8()), expectFolder)
            ->multi_option_policy(takeLast);
    CLI::Option* logOption = parser.add_option("--log", logFile)->multi_option_policy(takeLast);
    CLI::Option* jsonFlag = parser.add_flag("--json")->disable_flag_override();
    CLI::Option* noBackupFlag =
        parser.add_flag(std::string(option_names::kNoBackupOk.utf8()))->disable_flag_override();
    CLI::Option* uncheckedFlag =
        parser.add_flag(std::string(option_names::kUncheckedOk.utf8()))->disable_flag_override();
    CLI::Option* startFlag = parser.add_flag("--start")->disable_flag_override();
    CLI::Option* dryRunFlag = parser.add_flag("--dry-run")->disable_flag_override();
    CLI::Option* quietFlag = parser.add_flag("--quiet")->disable_flag_override();
    std::array<CLI::Option*, kCommands.size()> commandOptions{};
    for (size_t i = 0; i < kCommands.size(); ++i) {
        switch (kCommands[i].kind) {
            case CommandKind::To:
                commandOptions[i] = parser.add_option(std::string(option_names::kTo.utf8()), level)
                                        ->multi_option_policy(takeLast);
                break;
            case CommandKind::ExportRegistry:
                commandOptions[i] = parser.add_option("--export-registry", exportFile)
                                        ->multi_option_policy(takeLast);
                break;
            default:
                commandOptions[i] =
                    parser.add_flag(std::string(kCommands[i].name))->disable_flag_override();
                break;
        }
    }

    try {
        // CLI11 takes its vector in reverse order.
        std::vector<std::string> reversed(all.rbegin(), all.rend());
        parser.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return explainParseFailure(arguments, e);
    }

    if (!parser.remaining().empty()) {
        return usageError(UsageProblem::UnknownArgument,
                          typedArgument(arguments, parser.remaining().front()), arguments);
    }
    for (CLI::Option* option :
         {gameOption, resultOption, languageOption, intoOption, pipeOption, expectOption, logOption,
          jsonFlag, noBackupFlag, uncheckedFlag, startFlag, dryRunFlag, quietFlag}) {
        if (option->count() > 1) {
            return usageError(UsageProblem::RepeatedOption, nameOf(option->get_name()), arguments);
        }
    }
    // The parser hands "--game --identify" the next option as the value.
    for (auto [option, value, name] : {std::tuple{gameOption, &game, option_names::kGame.wide},
                                       {resultOption, &resultFile, L"--result-file"},
                                       {intoOption, &into, L"--into"}}) {
        if (option->count() && isAbsentOrOptionLike(*value)) {
            return usageError(UsageProblem::MissingValue, name, arguments);
        }
    }
    if (logOption->count() && isAbsentOrOptionLike(logFile))
        return usageError(UsageProblem::MissingValue, L"--log", arguments);

    if (pipeOption->count() && !isResultPipeName(resultPipe)) {
        return usageError(UsageProblem::Other, wide(option_names::kResultPipe), arguments,
                          wide(option_names::kResultPipe) + L" " +
                              givenValueOf(arguments, option_names::kResultPipe.utf8()));
    }
    if (expectOption->count() && isAbsentOrOptionLike(expectFolder)) {
        return usageError(UsageProblem::MissingValue, wide(option_names::kExpectFolder), arguments);
    }
    if (languageOption->count()) {
        if (isAbsentOrOptionLike(language)) {
            return usageError(UsageProblem::MissingValue, L"--lang", arguments);
        }
        if (!texts::scriptForTag(language)) {
            return usageError(UsageProblem::UnknownLanguage, givenValueOf(arguments, "--lang"),
                              arguments);
        }
    }

    std::wstring given;
    int commandCount = 0;
    CommandRequest request;
    for (size_t i = 0; i < kCommands.size(); ++i) {
        const size_t count = commandOptions[i]->count();
        if (count == 0) continue;
        commandCount += static_cast<int>(count);
        for (size_t k = 0; k < count; ++k) {
            if (!given.empty()) given += L" ";
            given += nameOf(kCommands[i].name);
        }
        request.kind = kCommands[i].kind;
    }
    request.start = startFlag->count() > 0;
    // --start alone finds the game as the other commands do, and starts it.
    if (commandCount == 0 && request.start) {
        request.kind = CommandKind::Start;
        commandCount = 1;
    }
    if (commandCount == 0) return usageError(UsageProblem::NoCommand, {}, arguments);
    if (commandCount > 1) {
        return usageError(UsageProblem::SeveralCommands, {}, arguments, given);
    }

    if (request.kind == CommandKind::To) {
        if (isAbsentOrOptionLike(level)) {
            return usageError(UsageProblem::MissingValue, wide(option_names::kTo), arguments);
        }
        const std::wstring given = givenValueOf(arguments, option_names::kTo.utf8());
        auto index = findLevel(given, levels);
        if (!index) return usageError(UsageProblem::UnknownLevel, given, arguments);
        request.levelIndex = *index;
    }
    if (intoOption->count()) {
        if (request.kind != CommandKind::To) {
            return usageError(UsageProblem::IntoWithoutTo, L"--into", arguments);
        }
        std::wstring folder = makeFull(givenPathOf(arguments, "--into"));
        while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
        request.intoDir = folder + L'\\';
    }
    if (request.kind == CommandKind::ExportRegistry) {
        if (isAbsentOrOptionLike(exportFile)) {
            return usageError(UsageProblem::MissingValue, L"--export-registry", arguments);
        }
        request.exportFile = makeFull(givenPathOf(arguments, "--export-registry"));
    }
    request.dryRun = dryRunFlag->count() > 0;
    if (request.dryRun && request.kind != CommandKind::To && request.kind != CommandKind::Restore) {
        UsageError error = usageError(UsageProblem::DryRunWithoutChange, L"--dry-run", arguments);
        error.kind = request.kind;
        return error;
    }
    if (languageOption->count()) request.script = texts::scriptForTag(language);
    request.json = jsonFlag->count() > 0;
    request.noBackupOk = noBackupFlag->count() > 0;
    request.uncheckedOk = uncheckedFlag->count() > 0;
    request.quiet = quietFlag->count() > 0;
    if (gameOption->count())
        request.gameDir =
            gameFolderFromArgument(givenPathOf(arguments, option_names::kGame.utf8()), makeFull);
    if (resultOption->count())
        request.resultFile = makeFull(givenPathOf(arguments, "--result-file"));
    if (pipeOption->count())
        request.resultPipe = givenValueOf(arguments, option_names::kResultPipe.utf8());
    if (expectOption->count())
        request.expectFolder = givenValueOf(arguments, option_names::kExpectFolder.utf8());
    if (logOption->count()) request.logFile = makeFull(givenPathOf(arguments, "--log"));
    return request;
}

std::vector<std::wstring> gameFoldersOf(const ParsedArguments& parsed,
                                        const MakeFullPath& makeFull) {
    if (const auto* request = std::get_if<CommandRequest>(&parsed)) {
        if (request->gameDir) return {*request->gameDir};
        return {};
    }
    std::vector<std::wstring> folders;
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        for (const std::wstring& given : error->gameDirs)
            folders.push_back(gameFolderFromArgument(given, makeFull));
    }
    return folders;
}

}  // namespace korvelle::command_line

#include "command_line/command_arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

#include "command_line/utf8.h"
#include "switching/game_paths.h"

namespace korvelle::app::command_line {
namespace {

struct CommandOption {
    CommandKind kind;
    const char* name;
    std::wstring_view option;
    std::string_view code;
};

constexpr std::array<CommandOption, 5> kCommands{{
    {CommandKind::Identify, "--identify", L"--identify", "identify"},
    {CommandKind::To, "--to", L"--to", "to"},
    {CommandKind::Restore, "--restore", L"--restore", "restore"},
    {CommandKind::ImportRegistry, "--import-registry", L"--import-registry", "import-registry"},
    {CommandKind::ExportRegistry, "--export-registry", L"--export-registry", "export-registry"},
}};

// Options that take a value; the rest are flags.
constexpr std::array<std::string_view, 9> kValueOptions{
    "--game", "--to",          "--result-file",   "--lang",
    "--into", "--result-pipe", "--expect-folder", "--export-registry",
    "--log"};
// Options whose value is a path, where a '"' can only be a quoting slip.
constexpr std::array<std::string_view, 5> kPathOptions{"--game", "--result-file", "--into",
                                                       "--export-registry", "--log"};

wchar_t foldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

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

// Every value given to `option`, as "--option value" or "--option=value".
// A value option at the very end has none: nullopt in its place.
std::vector<std::optional<std::string>> valuesOf(std::span<const std::string> arguments,
                                                 std::string_view option) {
    std::vector<std::optional<std::string>> values;
    const std::string withEquals = std::string(option) + "=";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == option) {
            if (i + 1 < arguments.size()) {
                values.emplace_back(arguments[++i]);
            } else {
                values.emplace_back(std::nullopt);
            }
        } else if (argument.rfind(withEquals, 0) == 0) {
            values.emplace_back(argument.substr(withEquals.size()));
        }
    }
    return values;
}

// What can be read of the arguments whatever else is wrong with them.
UsageError usageError(UsageProblem problem, std::wstring subject,
                      std::span<const std::string> arguments, std::wstring detail = {}) {
    UsageError error{problem, std::move(subject), std::move(detail)};
    error.json = std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
    int commands = 0;
    for (const CommandOption& command : kCommands) {
        const bool given =
            std::any_of(arguments.begin(), arguments.end(), [&](const std::string& a) {
                return a == command.name || a.rfind(std::string(command.name) + "=", 0) == 0;
            });
        if (given) {
            ++commands;
            error.kind = command.kind;
        }
    }
    if (commands != 1) error.kind.reset();
    auto resultFiles = valuesOf(arguments, "--result-file");
    if (resultFiles.size() == 1 && resultFiles[0] && !resultFiles[0]->empty() &&
        resultFiles[0]->find('"') == std::string::npos) {
        error.resultFile = fromUtf8(*resultFiles[0]);
    }
    auto logFiles = valuesOf(arguments, "--log");
    if (logFiles.size() == 1 && logFiles[0] && !logFiles[0]->empty() &&
        logFiles[0]->rfind("--", 0) != 0 && logFiles[0]->find('"') == std::string::npos) {
        error.logFile = fromUtf8(*logFiles[0]);
    }
    return error;
}

// The parser refused the arguments: name the fault in our words where we can.
UsageError explainParseFailure(std::span<const std::string> arguments, const CLI::ParseError& e) {
    for (std::string_view option : kValueOptions) {
        for (const auto& value : valuesOf(arguments, option)) {
            if (!value || value->empty()) {
                return usageError(UsageProblem::MissingValue, fromUtf8(option), arguments);
            }
        }
    }
    // A flag given a value: "--json=1".
    for (const std::string& argument : arguments) {
        if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos) {
            return usageError(UsageProblem::UnknownArgument, fromUtf8(argument), arguments);
        }
    }
    return usageError(UsageProblem::Other, {}, arguments, fromUtf8(e.what()));
}

bool isAbsentOrOptionLike(const std::string& value) {
    return value.empty() || value.rfind("--", 0) == 0;
}

}  // namespace

std::wstring_view commandOption(CommandKind kind) {
    if (kind == CommandKind::Start) return L"--start";
    for (const CommandOption& command : kCommands) {
        if (command.kind == kind) return command.option;
    }
    return {};
}

std::string_view commandCode(CommandKind kind) {
    if (kind == CommandKind::Start) return "start";
    for (const CommandOption& command : kCommands) {
        if (command.kind == kind) return command.code;
    }
    return {};
}

std::string_view usageProblemCode(UsageProblem problem) {
    switch (problem) {
        case UsageProblem::NoCommand:
            return "no-command";
        case UsageProblem::SeveralCommands:
            return "several-commands";
        case UsageProblem::UnknownArgument:
            return "unknown-argument";
        case UsageProblem::MissingValue:
            return "missing-value";
        case UsageProblem::RepeatedOption:
            return "repeated-option";
        case UsageProblem::UnknownLevel:
            return "unknown-level";
        case UsageProblem::QuoteInPath:
            return "quote-in-path";
        case UsageProblem::UnknownLanguage:
            return "unknown-language";
        case UsageProblem::IntoWithoutTo:
            return "into-without-to";
        case UsageProblem::DryRunWithoutChange:
            return "dry-run-needs-to-or-restore";
        case UsageProblem::Other:
            break;
    }
    return "bad-arguments";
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

std::optional<texts::Script> requestedScript(std::span<const std::string> arguments) {
    const auto values = valuesOf(arguments, "--lang");
    if (values.empty() || !values.back()) return std::nullopt;
    return texts::scriptForTag(*values.back());
}

bool asksOnlyForTheWindowIn(std::span<const std::string> arguments) {
    const bool onlyLang = (arguments.size() == 2 && arguments[0] == "--lang") ||
                          (arguments.size() == 1 && arguments[0].rfind("--lang=", 0) == 0);
    return onlyLang && requestedScript(arguments).has_value();
}

ParsedArguments parseArguments(std::span<const std::string> arguments,
                               std::span<const LevelSpelling> levels,
                               const MakeFullPath& makeFull) {
    // "/?" is no option the parser knows; help wins over whatever else is there.
    for (const std::string& argument : arguments) {
        if (argument == "/?" || argument == "-h" || argument == "--help") return HelpRequest{};
    }
    // Like help, whatever else is there: a script asks which tool it has.
    if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
        return VersionRequest{};
    }
    // Checked first: the quote swallows the arguments after it, so anything
    // else reported would mislead.
    for (std::string_view option : kPathOptions) {
        for (const auto& value : valuesOf(arguments, option)) {
            if (value && value->find('"') != std::string::npos) {
                return usageError(UsageProblem::QuoteInPath, fromUtf8(option), arguments,
                                  fromUtf8(*value));
            }
        }
    }

    CLI::App parser;
    parser.set_help_flag();
    parser.allow_extras();
    std::string game, level, resultFile, language, into, resultPipe, expectFolder, exportFile,
        logFile;
    auto takeLast = CLI::MultiOptionPolicy::TakeLast;
    CLI::Option* gameOption = parser.add_option("--game", game)->multi_option_policy(takeLast);
    CLI::Option* resultOption =
        parser.add_option("--result-file", resultFile)->multi_option_policy(takeLast);
    CLI::Option* languageOption =
        parser.add_option("--lang", language)->multi_option_policy(takeLast);
    CLI::Option* intoOption = parser.add_option("--into", into)->multi_option_policy(takeLast);
    // Internal, from the window to its elevated copy; not in the help.
    CLI::Option* pipeOption =
        parser.add_option("--result-pipe", resultPipe)->multi_option_policy(takeLast);
    CLI::Option* expectOption =
        parser.add_option("--expect-folder", expectFolder)->multi_option_policy(takeLast);
    CLI::Option* logOption = parser.add_option("--log", logFile)->multi_option_policy(takeLast);
    CLI::Option* jsonFlag = parser.add_flag("--json")->disable_flag_override();
    CLI::Option* noBackupFlag = parser.add_flag("--no-backup-ok")->disable_flag_override();
    CLI::Option* uncheckedFlag = parser.add_flag("--unchecked-ok")->disable_flag_override();
    CLI::Option* startFlag = parser.add_flag("--start")->disable_flag_override();
    CLI::Option* dryRunFlag = parser.add_flag("--dry-run")->disable_flag_override();
    std::array<CLI::Option*, kCommands.size()> commandOptions{};
    for (size_t i = 0; i < kCommands.size(); ++i) {
        switch (kCommands[i].kind) {
            case CommandKind::To:
                commandOptions[i] = parser.add_option("--to", level)->multi_option_policy(takeLast);
                break;
            case CommandKind::ExportRegistry:
                commandOptions[i] = parser.add_option("--export-registry", exportFile)
                                        ->multi_option_policy(takeLast);
                break;
            default:
                commandOptions[i] = parser.add_flag(kCommands[i].name)->disable_flag_override();
                break;
        }
    }

    try {
        // CLI11 takes its vector in reverse order.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        parser.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return explainParseFailure(arguments, e);
    }

    if (!parser.remaining().empty()) {
        return usageError(UsageProblem::UnknownArgument, fromUtf8(parser.remaining().front()),
                          arguments);
    }
    for (CLI::Option* option :
         {gameOption, resultOption, languageOption, intoOption, pipeOption, expectOption, logOption,
          jsonFlag, noBackupFlag, uncheckedFlag, startFlag, dryRunFlag}) {
        if (option->count() > 1) {
            return usageError(UsageProblem::RepeatedOption, fromUtf8(option->get_name()),
                              arguments);
        }
    }
    // The parser hands "--game --identify" the next option as the value.
    for (auto [option, value, name] : {std::tuple{gameOption, &game, L"--game"},
                                       {resultOption, &resultFile, L"--result-file"},
                                       {intoOption, &into, L"--into"}}) {
        if (option->count() && isAbsentOrOptionLike(*value)) {
            return usageError(UsageProblem::MissingValue, name, arguments);
        }
    }
    if (logOption->count() && isAbsentOrOptionLike(logFile))
        return usageError(UsageProblem::MissingValue, L"--log", arguments);

    if (pipeOption->count() && !isResultPipeName(resultPipe)) {
        return usageError(UsageProblem::Other, L"--result-pipe", arguments,
                          L"--result-pipe " + fromUtf8(resultPipe));
    }
    if (expectOption->count() && isAbsentOrOptionLike(expectFolder)) {
        return usageError(UsageProblem::MissingValue, L"--expect-folder", arguments);
    }
    if (languageOption->count()) {
        if (isAbsentOrOptionLike(language)) {
            return usageError(UsageProblem::MissingValue, L"--lang", arguments);
        }
        if (!texts::scriptForTag(language)) {
            return usageError(UsageProblem::UnknownLanguage, fromUtf8(language), arguments);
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
            given += kCommands[i].option;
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
            return usageError(UsageProblem::MissingValue, L"--to", arguments);
        }
        auto index = findLevel(fromUtf8(level), levels);
        if (!index) return usageError(UsageProblem::UnknownLevel, fromUtf8(level), arguments);
        request.levelIndex = *index;
    }
    if (intoOption->count()) {
        if (request.kind != CommandKind::To) {
            return usageError(UsageProblem::IntoWithoutTo, L"--into", arguments);
        }
        std::wstring folder = makeFull(fromUtf8(into));
        while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
        request.intoDir = folder + L'\\';
    }
    if (request.kind == CommandKind::ExportRegistry) {
        if (isAbsentOrOptionLike(exportFile)) {
            return usageError(UsageProblem::MissingValue, L"--export-registry", arguments);
        }
        request.exportFile = makeFull(fromUtf8(exportFile));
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
    if (gameOption->count()) request.gameDir = gameFolderFromArgument(fromUtf8(game), makeFull);
    if (resultOption->count()) request.resultFile = makeFull(fromUtf8(resultFile));
    if (pipeOption->count()) request.resultPipe = fromUtf8(resultPipe);
    if (expectOption->count()) request.expectFolder = fromUtf8(expectFolder);
    if (logOption->count()) request.logFile = makeFull(fromUtf8(logFile));
    return request;
}

}  // namespace korvelle::app::command_line

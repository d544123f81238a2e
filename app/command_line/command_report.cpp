/*
 * Turns what a command did into what its caller reads: one JSON object for a script, or plain
 * lines for a person. A rejected command line takes the same road, since usageReport() puts its
 * error into a CommandReport that both forms can write. The words for a person come from
 * CommandLineTexts and are filled in by fillText(), while the result and reason codes are fixed
 * strings that do not depend on the language. No state is kept here, and neither writer changes
 * the report.
 */
#include "app/command_line/command_report.h"

#include <nlohmann/json.hpp>

#include "app/command_line/utf8.h"

namespace korvelle::app::command_line {
namespace {

// An absent text becomes JSON null, so a script can tell it from a text that is there.
nlohmann::ordered_json textOrNull(const std::optional<std::wstring>& text) {
    if (!text) return nullptr;
    return toUtf8(*text);
}

// The values stand in the order of the text's {1} and {2}, so a text and its case have to be
// changed together.
std::wstring usageMessage(const UsageError& error, std::span<const LevelSpelling> levels,
                          const CommandLineTexts& texts) {
    switch (error.problem) {
        case UsageProblem::NoCommand:
            return std::wstring(texts.noCommand);
        case UsageProblem::SeveralCommands:
            return fillText(texts.severalCommands, {error.detail});
        case UsageProblem::UnknownArgument:
            return fillText(texts.unknownArgument, {error.subject});
        case UsageProblem::MissingValue:
            return fillText(texts.missingValue, {error.subject});
        case UsageProblem::RepeatedOption:
            return fillText(texts.repeatedOption, {error.subject});
        case UsageProblem::UnknownLevel:
            return fillText(texts.unknownLevel,
                            {error.subject, levelList(levels, texts.levelSeparator)});
        case UsageProblem::QuoteInPath:
            return fillText(texts.quoteInPath, {error.subject, error.detail});
        case UsageProblem::Other:
            break;
    }
    // Also ends the function for a value the switch does not name.
    return fillText(texts.otherUsageError, {error.detail});
}

}  // namespace

// toJson() writes this word beside the number of the same exit code, so the two cannot disagree.
std::string_view resultCode(ExitCode code) {
    switch (code) {
        case ExitCode::Done:
            return "done";
        case ExitCode::Refused:
            return "refused";
        case ExitCode::UsageError:
            return "usage-error";
        case ExitCode::GameNotFound:
            return "game-not-found";
        case ExitCode::UndoIncomplete:
            return "undo-incomplete";
        case ExitCode::NothingToRestore:
            return "nothing-to-restore";
        case ExitCode::MixedOrUnknown:
            return "mixed-or-unknown";
        case ExitCode::RegistryPartial:
            return "registry-partial";
        case ExitCode::Unexpected:
            break;
    }
    return "unexpected-error";
}

std::string toJson(const CommandReport& report) {
    // array() and not a default value, which would be null: a report without files still gives [].
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const FileReport& file : report.files) {
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const std::wstring& level : file.levels) levels.push_back(toUtf8(level));
        nlohmann::ordered_json md5 = nullptr;
        if (file.md5) md5 = *file.md5;
        files.push_back({{"name", toUtf8(file.name)},
                         {"md5", md5},
                         {"level", textOrNull(file.level)},
                         {"levels", levels},
                         {"present", file.present},
                         {"readable", file.readable}});
    }
    nlohmann::ordered_json command = nullptr;
    if (report.command) command = std::string(commandCode(*report.command));
    nlohmann::ordered_json reason = nullptr;
    // An empty reason, as a successful conversion leaves it, is written as null.
    if (!report.reason.empty()) reason = report.reason;

    // ordered_json keeps the members in the order written here. The dump below is a single line
    // (indent -1) and puts a replacement character for invalid UTF-8 where it would otherwise
    // throw.
    nlohmann::ordered_json object{
        {"command", command},
        {"result", std::string(resultCode(report.exitCode))},
        {"reason", reason},
        {"exit_code", static_cast<int>(report.exitCode)},
        {"message", toUtf8(report.message)},
        {"folder", textOrNull(report.folder)},
        {"game_found", report.gameFound},
        {"level", textOrNull(report.level)},
        {"files", files},
    };
    // ASCII only: PowerShell 5.1 reads a pipe in the OEM code page.
    return object.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

PlainLines plainLines(const CommandReport& report, const CommandLineTexts& texts) {
    PlainLines lines;
    // Only these two codes go to the error lines; a refusal or a game not found is told on the
    // output like a success.
    const bool failed =
        report.exitCode == ExitCode::UsageError || report.exitCode == ExitCode::Unexpected;
    if (failed) {
        lines.errors.push_back(report.message);
        if (report.exitCode == ExitCode::UsageError) lines.errors.emplace_back(texts.seeHelp);
        return lines;
    }
    if (report.folder && report.gameFound) {
        lines.output.push_back(fillText(texts.folderLine, {*report.folder}));
    }
    // A message of several sentences on lines of their own.
    for (size_t start = 0; start < report.message.size();) {
        // "a\nb" gives "a" and "b"; a newline at the very end adds no empty line, because start is
        // then already at the size.
        size_t end = report.message.find(L'\n', start);
        if (end == std::wstring::npos) end = report.message.size();
        lines.output.push_back(report.message.substr(start, end - start));
        start = end + 1;
    }
    // The command is optional; an empty one equals no kind and so adds no lines here.
    if (report.command == CommandKind::Identify) {
        for (const FileReport& file : report.files) {
            std::wstring matched;
            // Missing is tested before unreadable, because a missing file is not marked
            // unreadable.
            if (!file.present) {
                matched = texts.fileMissing;
            } else if (!file.readable) {
                matched = texts.fileUnreadable;
            } else if (file.levels.empty()) {
                matched = texts.unknownLevelName;
            } else {
                // A file can be the same in several levels, so each of them is named.
                for (const std::wstring& level : file.levels) {
                    if (!matched.empty()) matched += texts.levelSeparator;
                    matched += level;
                }
            }
            const std::wstring md5 = file.md5 ? fromUtf8(*file.md5) : std::wstring(L"-");
            lines.output.push_back(fillText(texts.fileLine, {file.name, md5, matched}));
        }
    } else if (report.gameFound &&
               (report.command == CommandKind::To || report.command == CommandKind::Restore)) {
        // What is installed now, whatever the command did.
        lines.output.push_back(
            fillText(texts.levelLine,
                     {report.level ? *report.level : std::wstring(texts.unknownLevelName)}));
    }
    return lines;
}

CommandReport usageReport(const UsageError& error, std::span<const LevelSpelling> levels,
                          const CommandLineTexts& texts) {
    CommandReport report;
    report.command = error.kind;
    report.exitCode = ExitCode::UsageError;
    report.reason = usageProblemCode(error.problem);
    report.message = usageMessage(error, levels, texts);
    return report;
}

std::vector<std::wstring> helpLines(std::span<const LevelSpelling> levels,
                                    const CommandLineTexts& texts) {
    std::vector<std::wstring> lines;
    const std::wstring list = levelList(levels, texts.levelSeparator);
    // Lines without {1} come back unchanged, so the list of levels shows up only where the help
    // text asks for it.
    for (std::wstring_view line : texts.helpLines) lines.push_back(fillText(line, {list}));
    return lines;
}

}  // namespace korvelle::app::command_line

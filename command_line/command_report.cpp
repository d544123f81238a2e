/*
 * Turns the report of a command into what a caller prints or stores: one JSON object for scripts,
 * and plain lines sorted into standard output and standard error. Both forms are built from the
 * same report and the same texts. A usage error is first made into such a report, so it takes the
 * same path as a command that ran. A log line is made from finished JSON text by setting a time,
 * computer and user in front of it. The list of levels is built in one place and used by the
 * unknown-level error, the help and the list on its own.
 */
#include "command_line/command_report.h"

#include <nlohmann/json.hpp>

#include "command_line/failure_json.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::toUtf8;
namespace {

// No value becomes JSON null, while an empty string stays "", so a script can tell the two apart.
nlohmann::ordered_json textOrNull(const std::optional<std::wstring>& text) {
    if (!text) return nullptr;
    return toUtf8(*text);
}

// Blank lines in the middle are kept and a final newline adds none: "a\n\nb\n" gives "a", "" and
// "b". Empty text gives no lines at all.
std::vector<std::wstring> splitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // For the last line this steps past the end of the text, which ends the loop: "ab" has end
        // 2 and the next start 3.
        start = end + 1;
    }
    return lines;
}

// "1.08（1.08B）、1.09、…": each level as a value of one list.
texts::List levelValues(std::span<const LevelSpelling> levels) {
    using enum texts::TextId;
    texts::List list{LevelListSeparator, {}};
    for (const LevelSpelling& level : levels) {
        // The caption is added where it differs from the label by more than ASCII case. "1.13E"
        // with the caption "1.13e" is listed by its label alone, since either spelling is accepted
        // without regard to case.
        if (equalIgnoringAsciiCase(level.label, level.caption)) {
            list.items.push_back(level.label);
        } else {
            list.items.push_back(texts::Said{LevelWithButtonName, {level.label, level.caption}});
        }
    }
    return list;
}

texts::Said usageMessage(const UsageError& error, std::span<const LevelSpelling> levels) {
    using texts::Said;
    using enum texts::TextId;
    // There is no default label, so a compiler can warn when a new problem has no case. Other
    // leaves the switch and is worded from the parser's text in detail.
    switch (error.problem) {
        case UsageProblem::NoCommand:
            return Said{CommandLineNoCommand, {}};
        case UsageProblem::SeveralCommands:
            // The commands found stand in detail; subject is not used for this problem.
            return Said{CommandLineSeveralCommands, {error.detail}};
        case UsageProblem::UnknownArgument:
            return Said{CommandLineUnknownArgument, {error.subject}};
        case UsageProblem::MissingValue:
            return Said{CommandLineMissingValue, {error.subject}};
        case UsageProblem::RepeatedOption:
            return Said{CommandLineRepeatedOption, {error.subject}};
        case UsageProblem::UnknownLevel:
            return Said{CommandLineUnknownLevel, {error.subject, levelValues(levels)}};
        case UsageProblem::QuoteInPath:
            return Said{CommandLineQuoteInPath, {error.subject, error.detail}};
        case UsageProblem::UnknownLanguage:
            return Said{CommandLineUnknownLanguage, {error.subject}};
        case UsageProblem::DevicePath:
            return Said{CommandLineDevicePath, {error.subject, error.detail}};
        case UsageProblem::LongPathNotNormalised:
            return Said{CommandLineLongPathNotNormalised, {error.subject, error.detail}};
        case UsageProblem::IntoWithoutTo:
            return Said{CommandLineIntoWithoutTo, {}};
        case UsageProblem::DryRunWithoutChange:
            return Said{CommandLineDryRunWithoutChange, {}};
        case UsageProblem::Other:
            break;
    }
    return Said{CommandLineOtherUsageError, {error.detail}};
}

}  // namespace

// These words are read by scripts, so changing one breaks whoever compares it. Unexpected, and a
// value outside the enumeration, end at the last return, so the result is never empty.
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
        case ExitCode::StartFailed:
            return "start-failed";
        case ExitCode::Unexpected:
            break;
    }
    return "unexpected-error";
}

namespace {

nlohmann::ordered_json names(const std::vector<std::wstring>& list) {
    // Made an array from the start: a default json value is null, and an empty list would then be
    // written as null instead of [].
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const std::wstring& name : list) array.push_back(toUtf8(name));
    return array;
}

// Keeps "does not apply" (null) apart from "applies, but names nothing" ([]).
nlohmann::ordered_json namesOrNull(const std::optional<std::vector<std::wstring>>& list) {
    if (!list) return nullptr;
    return names(*list);
}

// The ordered json type writes keys in the order they are inserted, so the order below is the
// order in the output. Values that may be absent start as null and are filled beforehand, which
// lets each key be written either way.
nlohmann::ordered_json jsonObject(const CommandReport& report, const texts::Texts& texts) {
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const FileReport& file : report.files) {
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const std::wstring& level : file.levels) levels.push_back(toUtf8(level));
        nlohmann::ordered_json md5 = nullptr;
        if (file.md5) md5 = *file.md5;
        // Each inner pair begins with a string, so the library reads the braces as one object and
        // not as an array of arrays.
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
    if (report.reason) reason = std::string(operations::reasonCode(*report.reason));

    nlohmann::ordered_json backup = nullptr;
    if (report.backup) {
        // The reason key appears just when no backup was taken and a reason is known. A script may
        // therefore see null, {"taken":true}, {"taken":false} or {"taken":false,"reason":"..."}.
        backup = {{"taken", report.backup->taken}};
        if (!report.backup->taken && report.backup->reason)
            backup["reason"] = std::string(operations::reasonCode(*report.backup->reason));
    }
    // A copy, because the start's message is appended to it: JSON has one message for both, while
    // the plain lines send the two to different streams.
    texts::Message message = report.message;
    message.insert(message.end(), report.startMessage.begin(), report.startMessage.end());
    // No folder looked at (a usage error): no edition either.
    nlohmann::ordered_json edition = nullptr;
    // A folder that was looked at and is not remastered counts as classic, even when no game was
    // found in it; game_found tells that apart.
    if (report.folder) edition = report.remastered ? "remastered" : "classic";
    const auto boolOrNull = [](const std::optional<bool>& value) {
        // Both branches are wrapped as json because the conditional operator needs one common
        // type. Null means the question did not arise, which false would hide.
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };

    nlohmann::ordered_json object{
        {"version", report.version},
        {"command", command},
        {"result", std::string(resultCode(report.exitCode))},
        {"reason", reason},
        {"failure", failureJson(report)},
        {"exit_code", static_cast<int>(report.exitCode)},
        {"message", toUtf8(texts.render(message))},
        {"folder", textOrNull(report.folder)},
        {"game_found", report.gameFound},
        {"edition", edition},
        {"level", textOrNull(report.level)},
        {"changed", boolOrNull(report.changed)},
        {"started", boolOrNull(report.started)},
        {"dry_run", report.dryRun},
        {"would_replace", namesOrNull(report.wouldReplace)},
        {"would_take_backup", boolOrNull(report.wouldTakeBackup)},
        {"files", files},
        {"backup", backup},
        {"into", textOrNull(report.into)},
        // Every key in every object: null where --into does not apply.
        {"left_out", report.into ? names(report.leftOut) : nlohmann::ordered_json(nullptr)},
        {"linked_files", report.into ? nlohmann::ordered_json(report.linkedFiles)
                                     : nlohmann::ordered_json(nullptr)},
        {"copied_files", report.into ? nlohmann::ordered_json(report.copiedFiles)
                                     : nlohmann::ordered_json(nullptr)},
        {"would_link", namesOrNull(report.wouldLink)},
        {"would_copy", namesOrNull(report.wouldCopy)},
    };
    return object;
}

// ASCII only: PowerShell 5.1 reads a pipe in the OEM code page.
std::string dumped(const nlohmann::ordered_json& object) {
    // The indent of -1 keeps the object on one line, and line breaks inside strings are escaped,
    // so a log holds one record a line. Invalid UTF-8 is replaced by U+FFFD; the library's default
    // handler would throw instead.
    return object.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string toJson(const CommandReport& report, const texts::Texts& texts) {
    return dumped(jsonObject(report, texts));
}

std::string versionJson(bool sampleBuild) {
    return dumped(nlohmann::ordered_json{
        {"program", "Korvelle"}, {"version", versionName(sampleBuild)}, {"sample", sampleBuild}});
}

// The json must be one whole object starting with its brace. Empty text would make substr(1)
// throw.
std::string toLogLine(std::string_view json, const LogStamp& stamp) {
    // Who and when first: a log is read by its lines' beginnings.
    const nlohmann::ordered_json first{{"time", toUtf8(stamp.time)},
                                       {"computer", toUtf8(stamp.computer)},
                                       {"user", toUtf8(stamp.user)}};
    const std::string who = dumped(first);
    // Both are one object: "{...}" and "{...}" join as "{who,...}".
    std::string line = who.substr(0, who.size() - 1);
    // An empty object "{}" has size 2 and adds just its closing brace, so it must get no comma.
    // With {"a":1} the line becomes {"time":"...","computer":"...","user":"...","a":1}.
    if (json.size() > 2) line += ',';
    line += json.substr(1);
    return line + "\n";
}

PlainLines plainLines(const CommandReport& report, const texts::Texts& texts) {
    using texts::fill;
    using enum texts::TextId;
    PlainLines lines;
    const bool failed =
        report.exitCode == ExitCode::UsageError || report.exitCode == ExitCode::Unexpected;
    // These two exits end here with errors alone: no folder, file or level lines follow. The
    // pointer to the help is added for a usage error, where other arguments would mend things.
    if (failed) {
        lines.errors = splitLines(texts.render(report.message));
        if (report.exitCode == ExitCode::UsageError)
            lines.errors.push_back(texts.text(CommandLineSeeHelp));
        return lines;
    }
    // A folder holding neither a classic game nor a remastered one is not announced as the game's
    // folder.
    if (report.folder && (report.gameFound || report.remastered)) {
        lines.output.push_back(fill(texts[CommandLineFolder], {*report.folder}));
    }
    // A refusal's or an error's words go to standard error; what --identify
    // found (its level line) is output whatever the exit code.
    const bool commandDone =
        report.exitCode == ExitCode::Done || report.exitCode == ExitCode::StartFailed ||
        (report.command == CommandKind::Identify && report.exitCode == ExitCode::MixedOrUnknown);
    // StartFailed counts as done here: the command itself succeeded, so its words go to output,
    // and the failed start is told separately below.
    std::vector<std::wstring>& messageLines = commandDone ? lines.output : lines.errors;
    for (std::wstring& line : splitLines(texts.render(report.message)))
        messageLines.push_back(std::move(line));
    // A start that failed and one that was never tried both choose the error stream.
    std::vector<std::wstring>& startLines =
        report.started.value_or(false) ? lines.output : lines.errors;
    for (std::wstring& line : splitLines(texts.render(report.startMessage)))
        startLines.push_back(std::move(line));
    if (report.command == CommandKind::Identify) {
        for (const FileReport& file : report.files) {
            std::wstring matched;
            // The first true test names the cause, so the order matters: a missing file is not
            // called unreadable, and one over the size limit gets its own words before the general
            // unreadable case. A file that was read but matches no level is an unknown version.
            if (!file.present) {
                matched = texts[CommandLineFileMissing];
            } else if (file.tooLarge) {
                matched = texts[FileTooLarge];
            } else if (!file.readable) {
                matched = texts[CommandLineFileUnreadable];
            } else if (file.levels.empty()) {
                matched = texts[UnknownVersion];
            } else {
                for (const std::wstring& level : file.levels) {
                    // The separator goes before each level but the first, so one match stands
                    // alone and two give "A", separator, "B".
                    if (!matched.empty()) matched += texts[LevelListSeparator];
                    matched += level;
                }
            }
            // Hexadecimal digits: ASCII.
            const std::wstring md5 =
                file.md5 ? std::wstring(file.md5->begin(), file.md5->end()) : std::wstring(L"-");
            // A file without an MD5 shows "-" in its place, so the line keeps its three values.
            lines.output.push_back(fill(texts[CommandLineFile], {file.name, md5, matched}));
        }
    } else if (report.into && !report.dryRun &&
               (report.exitCode == ExitCode::Done || report.exitCode == ExitCode::StartFailed)) {
        // Reached for a real copy that succeeded, even if the start after it failed. A refused
        // copy or a dry run goes on to the next branch, which tells the level installed in the
        // game folder.
        lines.output.push_back(fill(texts[CommandLineIntoFolder], {*report.into}));
        lines.output.push_back(fill(texts[CommandLineLevel],
                                    {report.level ? *report.level : texts.text(UnknownVersion)}));
        for (const std::wstring& name : report.leftOut)
            lines.output.push_back(fill(texts[CommandLineIntoLeftOut], {name}));
    } else if ((report.gameFound || report.remastered) &&
               (report.command == CommandKind::To || report.command == CommandKind::Restore)) {
        // What is installed now, whatever the command did.
        const std::wstring level = report.remastered ? texts.text(RemasteredVersion)
                                   : report.level    ? *report.level
                                                     : texts.text(UnknownVersion);
        // Remastered is asked first, so such a folder gets its own name whatever level the report
        // holds.
        lines.output.push_back(fill(texts[CommandLineLevel], {level}));
    }
    // A dry run names the links it would leave out as the copy itself would.
    if (report.into && report.dryRun && report.exitCode == ExitCode::Done) {
        // This cannot repeat the names listed above: that loop needs a real run, this one a dry
        // run.
        for (const std::wstring& name : report.leftOut)
            lines.output.push_back(fill(texts[CommandLineIntoLeftOut], {name}));
    }
    return lines;
}

CommandOutput commandOutput(const CommandReport& report, const texts::Texts& texts) {
    return {toJson(report, texts), plainLines(report, texts)};
}

// Carries over the command, the reason and the words. Where the error should go (json, resultFile,
// logFile) stays in the UsageError, so a caller must read it from there.
CommandReport usageReport(const UsageError& error, std::span<const LevelSpelling> levels) {
    CommandReport report;
    report.command = error.kind;
    report.exitCode = ExitCode::UsageError;
    report.reason = usageReason(error.problem);
    report.message = {usageMessage(error, levels)};
    // The box is built from report.message, which must be set before this.
    report.box = OutcomeBox{{report.message}, window_words::Tone::Warning};
    return report;
}

std::wstring levelList(std::span<const LevelSpelling> levels, const texts::Texts& texts) {
    return texts.render(texts::Value(levelValues(levels)));
}

// The whole help is one text with the level list as its value, cut into lines after rendering, so
// line breaks belong in the text itself.
std::vector<std::wstring> helpLines(std::span<const LevelSpelling> levels,
                                    const texts::Texts& texts) {
    return splitLines(
        texts.render(texts::Said{texts::TextId::CommandLineHelp, {levelValues(levels)}}));
}

}  // namespace korvelle::command_line

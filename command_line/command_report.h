// What one command-line run tells its caller: the exit code, the JSON object
// and the plain lines, all from one report. The report holds its words in
// UTF-16; they become UTF-8 once, where the JSON object is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_arguments.h"
#include "command_line/outcome_box.h"
#include "command_line/program_version.h"
#include "operations/exit_code.h"
#include "operations/reason.h"
#include "platform/error.h"
#include "texts/texts.h"

namespace korvelle::command_line {

using ExitCode = operations::ExitCode;

// The English word for an exit code, the JSON's "result": "done", "refused", ...
std::string_view resultCode(ExitCode code);

// One game file as identification saw it.
struct FileReport {
    std::wstring name;
    bool present = true;
    bool readable = true;
    bool tooLarge = false;                             // not readable for being 4 GiB or more
    std::optional<std::string> md5 = std::nullopt;     // when present and readable
    std::optional<std::wstring> level = std::nullopt;  // the level it is taken as, if any
    std::vector<std::wstring> levels = {};             // every level whose file it equals
};

// --to: what became of the first-time backup before the conversion.
struct BackupReport {
    bool taken = false;
    // Why it could not be taken; nullopt when taken.
    std::optional<operations::Reason> reason = std::nullopt;
};

// What failed, for scripts: the JSON's "failure" object.
struct FailureReport {
    // What it was: "game-files", "backup", "registry", "start", "export-file",
    // "into", "folder", "arguments", "unexpected" (README's table).
    std::string kind;
    std::wstring file = {};                                      // empty: none named
    platform::ErrorCode systemCode = platform::error::kSuccess;  // 0: none known
};

struct CommandReport {
    // versionName(): "1.0.0", or "1.0.0-sample" for a sample build (the entry knows which).
    std::string version = std::string(programVersion());
    std::optional<CommandKind> command;
    ExitCode exitCode = ExitCode::Done;
    std::optional<operations::Reason> reason;  // nullopt: none
    // What it says, worded only where it goes out (JSON, plain lines, a box).
    texts::Message message;
    // The folder looked at; gameFound tells whether StarCraft.exe was there.
    std::optional<std::wstring> folder;
    bool gameFound = false;
    // The folder is a StarCraft: Remastered installation (JSON "edition").
    bool remastered = false;
    std::optional<std::wstring> level;  // the installed level's label, when known
    // --to and --restore: whether the five game files were replaced (true too
    // when an undo could not finish); nullopt for the other commands.
    std::optional<bool> changed;
    // --start: whether the game was started; nullopt without --start.
    std::optional<bool> started;
    // What the start step said (started, or why not); JSON "message" holds it
    // after the command's own.
    texts::Message startMessage;
    // --dry-run: the game files the command would replace and whether it
    // would take the first-time backup, for a check it passed.
    bool dryRun = false;
    std::optional<std::vector<std::wstring>> wouldReplace;
    std::optional<bool> wouldTakeBackup;
    // --into --dry-run: the names that would be hard-linked (copied where the
    // volume refuses) and copied, inside the game folder.
    std::optional<std::vector<std::wstring>> wouldLink;
    std::optional<std::vector<std::wstring>> wouldCopy;
    std::vector<FileReport> files;
    // nullopt: a backup was there already, or the command takes none.
    std::optional<BackupReport> backup = std::nullopt;
    // --into: the new folder (level and files are its own once it is made),
    // the links left out of it, and how its files were made.
    std::optional<std::wstring> into;
    std::vector<std::wstring> leftOut;
    std::uint64_t linkedFiles = 0;
    std::uint64_t copiedFiles = 0;
    // The box the window would show for this outcome, for a run nobody reads
    // the output of; nullopt where the window shows none (or the game started).
    std::optional<OutcomeBox> box;
    // Where known, what failed; else it is told by the exit code alone.
    // Never said for a run that was done.
    std::optional<FailureReport> failure;
    // The script's outcome as data (operations/child_outcome.h), for the
    // window that ran this copy elevated, or its refusal as the folder was
    // opened; empty where no script ran.
    std::string childOutcome;
};

// One JSON object, ASCII only (everything else as \u escapes), no line break;
// its message in the words of texts.
std::string toJson(const CommandReport& report, const texts::Texts& texts);

// --version --json: {"program":"Korvelle","version":versionName(),"sample":...}.
std::string versionJson(bool sampleBuild);

// Where and when a run happened, for its log line.
struct LogStamp {
    std::wstring time;  // UTC, ISO 8601: "2026-12-20T20:15:00Z"
    std::wstring computer;
    std::wstring user;
};

// The object toJson made with time, computer and user first, as one line of
// a JSON Lines log (ending with "\n").
std::string toLogLine(std::string_view json, const LogStamp& stamp);

struct PlainLines {
    std::vector<std::wstring> output;  // standard output
    std::vector<std::wstring> errors;  // standard error
};
PlainLines plainLines(const CommandReport& report, const texts::Texts& texts);

// What a run says, made once from its report; the result file, the pipe,
// the log and the console each take their part of it as it is.
struct CommandOutput {
    std::string json;  // toJson
    PlainLines lines;  // plainLines
};
CommandOutput commandOutput(const CommandReport& report, const texts::Texts& texts);

// The report of arguments that could not be used.
CommandReport usageReport(const UsageError& error, std::span<const LevelSpelling> levels);

// "1.08（1.08B）、1.09、…" for the help and the unknown-level error.
std::wstring levelList(std::span<const LevelSpelling> levels, const texts::Texts& texts);

// --help, one line each.
std::vector<std::wstring> helpLines(std::span<const LevelSpelling> levels,
                                    const texts::Texts& texts);

}  // namespace korvelle::command_line

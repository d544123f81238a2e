// What the command line asks for: one command with its options, a request for
// help, or a usage error saying what is wrong. Portable: the arguments arrive
// as Windows gives them (UTF-16) and relative paths are made full by the
// function the caller passes.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_line/outcome_box.h"
#include "operations/reason.h"
#include "texts/script.h"

namespace korvelle::command_line {

// Start: --start given alone (with any other command it is a step after it).
enum class CommandKind { Identify, To, Restore, ImportRegistry, ExportRegistry, Start };

// The English code scripts read, e.g. "import-registry".
std::string_view commandCode(CommandKind kind);

// One level as the command line may name it.
struct LevelSpelling {
    int index;                  // version index, 0..12
    std::wstring_view label;    // the level table's label, "1.13E"
    std::wstring_view caption;  // the button caption's form, "1.13e"; may equal the label
};

// ASCII letters compared without case, every other character as it is.
bool equalIgnoringAsciiCase(std::wstring_view a, std::wstring_view b);

// The level of that spelling: its label or its caption's form, ASCII case ignored.
std::optional<int> findLevel(std::wstring_view spelling, std::span<const LevelSpelling> levels);

// A relative or '/'-separated path made full, as GetFullPathNameW does.
using MakeFullPath = std::function<std::wstring(const std::wstring&)>;

// The game folder a --game value names, ending with a backslash: a trailing
// backslash is optional and a path to StarCraft.exe names its folder.
std::wstring gameFolderFromArgument(const std::wstring& value, const MakeFullPath& makeFull);

struct CommandRequest {
    CommandKind kind = CommandKind::Identify;
    std::optional<std::wstring> gameDir;  // from --game, full, with a trailing backslash
    bool json = false;
    std::optional<std::wstring> resultFile;  // full path
    // Internal, from the window to its elevated copy: the pipe its result
    // goes to, and the identity ("SERIAL:INDEX") the game folder must have.
    std::optional<std::wstring> resultPipe;
    std::optional<std::wstring> expectFolder;
    std::optional<std::wstring> logFile;  // --log, full path
    bool noBackupOk = false;
    bool uncheckedOk = false;  // restore a backup that cannot be checked
    int levelIndex = -1;       // --to only
    // --to only: the new folder to make at the level, full, with a trailing backslash.
    std::optional<std::wstring> intoDir;
    std::optional<std::wstring> exportFile;  // --export-registry only, full
    // --start: the game is started after the command, when it succeeded.
    bool start = false;
    // --dry-run (with --to or --restore): every check, nothing written.
    bool dryRun = false;
    std::optional<texts::Script> script;  // from --lang
    // --quiet: never a box, even with nobody to read the output.
    bool quiet = false;
};

enum class UsageProblem {
    NoCommand,
    SeveralCommands,
    UnknownArgument,
    MissingValue,
    RepeatedOption,
    UnknownLevel,
    QuoteInPath,
    UnknownLanguage,
    IntoWithoutTo,        // --into with a command other than --to
    DryRunWithoutChange,  // --dry-run without --to or --restore
    // A path option's value is a device path, or a "\\?\" path that
    // would name another place without its prefix (path_argument.h).
    DevicePath,
    LongPathNotNormalised,
    Other,  // the parser's own complaint, in its words
};

// The reason a usage problem gives scripts.
operations::Reason usageReason(UsageProblem problem);

struct UsageError {
    UsageProblem problem = UsageProblem::Other;
    std::wstring subject = {};  // the argument, option or level concerned
    std::wstring detail = {};  // QuoteInPath: the value; SeveralCommands: the commands; Other: text
    // What could still be read, so the error reaches a script the way it asked.
    std::optional<CommandKind> kind = std::nullopt;
    bool json = false;
    std::optional<std::wstring> resultFile = std::nullopt;
    std::optional<std::wstring> logFile = std::nullopt;
    // Every --game value, as given (its "\\?\" taken off): their files are
    // guarded from the result file and the log as a command's would be.
    std::vector<std::wstring> gameDirs = {};
};

struct HelpRequest {};
struct VersionRequest {
    bool json = false;  // --json beside it: the version as a JSON object
};

using ParsedArguments = std::variant<HelpRequest, VersionRequest, UsageError, CommandRequest>;

// The arguments (without the program's own name) in their canonical
// spelling (canonical_arguments.h), and their UTF-8 copies, made once, for
// the parser (CLI11 reads UTF-8). Every value the request and its errors hold
// is cut from the wide ones, so a path reaches the command exactly as it was
// typed, even one no UTF-8 can hold.
class Arguments {
public:
    Arguments(const std::vector<std::wstring>& typed);
    // Arguments held as UTF-8 already (a test, a script's line).
    Arguments(const std::vector<std::string>& utf8);

    size_t size() const { return given_.size(); }
    const std::wstring& given(size_t i) const { return given_[i]; }
    const std::string& utf8(size_t i) const { return utf8_[i]; }
    const std::vector<std::string>& utf8() const { return utf8_; }
    // The argument the i-th was made from ("/Json:1" for "--json=1").
    const std::wstring& typed(size_t i) const { return typed_[i]; }

private:
    std::vector<std::wstring> given_;
    std::vector<std::string> utf8_;
    std::vector<std::wstring> typed_;
};

// The script "--lang zh-Hans|zh-Hant" names, wherever it stands (the last one
// when repeated): read before anything is worded, so that even a usage error
// speaks it. Nothing when --lang is absent or names no script.
std::optional<texts::Script> requestedScript(const Arguments& arguments);

// The arguments are "--lang" with a script and nothing else: the window, in
// that script.
bool asksOnlyForTheWindowIn(const Arguments& arguments);

// What the arguments ask for that rules out a box (--json, --result-file,
// --result-pipe, --quiet), given at all, usable or not, whatever else is wrong.
OutputOptions outputOptions(const Arguments& arguments);

// The game folders the arguments name (full, with a trailing backslash):
// the command's one, or every --game value of a usage error.
std::vector<std::wstring> gameFoldersOf(const ParsedArguments& parsed,
                                        const MakeFullPath& makeFull);

// Never throws for bad input.
ParsedArguments parseArguments(const Arguments& arguments, std::span<const LevelSpelling> levels,
                               const MakeFullPath& makeFull);

}  // namespace korvelle::command_line

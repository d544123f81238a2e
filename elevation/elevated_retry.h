// Retrying an operation with administrator rights: the program runs itself
// elevated with the command line for that operation, waits, and reads what
// the elevated run wrote into its result file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "elevation/child_command_line.h"
#include "platform/elevation.h"
#include "platform/file_system.h"
#include "switching/backup.h"
#include "texts/texts.h"

namespace korvelle::elevation {

// The result file's keys that the window uses.
struct ChildResult {
    std::string command;  // "to", "restore", "import-registry"
    std::string result;   // "done", "refused", ...
    std::string reason;   // English code, empty when there is none
    std::wstring message;
    // "backup"'s "reason": why the first-time backup could not be taken.
    std::string backupReason = {};
};

// The result file's JSON object; nullopt when it is not one (empty, cut off).
std::optional<ChildResult> parseChildResult(std::span<const std::uint8_t> json);

enum class RetryStatus {
    Declined,    // the user declined the elevation prompt: nothing ran, nothing changed
    NotStarted,  // the elevated program could not be started; error says why
    Finished,    // it ran; exitCode, and result when its result file could be read
};

struct RetryOutcome {
    RetryStatus status = RetryStatus::NotStarted;
    platform::ErrorCode error = platform::error::kSuccess;
    std::uint32_t exitCode = 0;
    std::optional<ChildResult> result;
};

// Runs the operation elevated on gameDir (on a mapped drive: its network
// path) and waits for it; its result comes through a pipe only it may write
// to, and it works only on the folder of gameDir's identity now.
RetryOutcome retryElevated(platform::Elevation& elevation, ElevatedOperation operation,
                           const std::wstring& gameDir, int versionIndex = -1,
                           std::wstring_view languageTag = {}, GivenAnswers answers = {});

// A question of the window that the elevated copy refused for want of (it
// came up only there, as when the backup failed again with the rights).
enum class UnansweredQuestion { None, ConvertWithoutBackup, RestoreUnchecked };
UnansweredQuestion unansweredQuestion(ElevatedOperation operation, const RetryOutcome& outcome,
                                      GivenAnswers given);

// The elevated copy's failed backup, for the words of the window's question.
switching::BackupOutcome childBackupFailure(const ChildResult& result);

// Whether to retry the operation as administrator, naming the game folder.
std::wstring retryQuestion(const texts::Texts& words, ElevatedOperation operation,
                           const std::wstring& gameDir);

// What the window says after the retry: the elevated run's own message from
// its result file, or why there is none. Empty for a declined prompt.
std::wstring retryMessage(const texts::Texts& words, const RetryOutcome& outcome);

}  // namespace korvelle::elevation

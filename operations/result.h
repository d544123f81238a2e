// What one operation did: the outcome, the identification after it, the
// reason and exit code as scripts read them, and the facts behind them. No
// words: each front end words a result in its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "operations/exit_code.h"
#include "operations/reason.h"
#include "platform/error.h"
#include "switching/backup.h"
#include "switching/backup_before_conversion.h"
#include "switching/file_replacement.h"
#include "switching/game_session.h"
#include "switching/identification.h"
#include "switching/registry_import.h"
#include "switching/second_installation.h"

namespace korvelle::operations {

enum class Operation { Convert, Restore, ImportRegistry, StartGame };

enum class Outcome {
    Done,
    Refused,       // nothing changed (or an undo that could not finish: exitCode says)
    Declined,      // the caller answered No to a question: nothing changed
    GameNotFound,  // no game folder, none chosen
    NothingToRestore,
};

// Where a refusal came from, for its words.
enum class Stage {
    None,
    Start,  // a start left pending: another copy still holds the folder
    // A command's folder as it was opened: another copy holds it, a linked
    // temporary left, Remastered, a backup folder, an unfinished copy
    // (reason says which).
    Folder,
    Remastered,  // a StarCraft: Remastered folder
    Backup,      // the first-time backup before a conversion
    Operation,   // the conversion, the restore, the registry write, the start
};

// The elevated copy that ran the operation after the retry as administrator.
struct ChildRun {
    std::uint32_t exitCode = 0;  // what its process ended with
    // It reported the script's outcome, which the result then holds; else
    // only its exit code and reason are known (refused before the script,
    // or it wrote nothing).
    bool reported = false;
};

struct Result {
    Outcome outcome = Outcome::Done;
    Stage stage = Stage::None;
    ExitCode exitCode = ExitCode::Done;
    std::optional<Reason> reason;  // nullopt when done
    // A pending start finished on the way, and a folder chosen in the file
    // dialog: the window shows them as they come.
    std::optional<switching::StartOutcome> start;
    std::optional<switching::Identification> located;
    // Not found because the folder chosen is a game's backup folder, which is
    // refused with words of its own (when it was chosen).
    bool backupFolderChosen = false;
    // A command's folder as it was opened (found or given, recovered unless
    // only looked at).
    std::optional<switching::StartOutcome> opened;
    // The game after the operation; nullopt where it is not identified again.
    std::optional<switching::Identification> after;
    // Set where an elevated copy ran the operation: the rest is its outcome.
    std::optional<ChildRun> child;
    // The retry as administrator was asked for, but the elevated copy could
    // not be started (why): said as it happens, then the script goes on as
    // after No.
    std::optional<platform::ErrorCode> elevationNotStarted;

    // The facts said, by operation.
    switching::BackupCheck backup;      // convert: the check before it
    switching::ReplaceOutcome replace;  // convert, and every refusal of a write
    switching::BackupOutcome restore;   // restore
    switching::RegistryImportOutcome registry;
    // What a dry run found it would do.
    std::optional<switching::ConversionPlan> conversionPlan;
    std::optional<switching::RestorePlan> restorePlan;
    std::optional<switching::CopyPlan> copyPlan;
    // A second installation: the copy, and the new folder when made.
    std::optional<switching::IntoOutcome> into;
    // Start the game, open the folder, export the registry.
    platform::ErrorCode code = platform::error::kSuccess;
    std::wstring program;  // start the game: the executable started
};

}  // namespace korvelle::operations

// Why a write, the first-time backup or a second installation was refused.
#pragma once

#include <optional>

#include "operations/exit_code.h"
#include "operations/reason.h"
#include "switching/backup.h"
#include "switching/file_replacement.h"
#include "switching/second_installation.h"

namespace korvelle::operations {

// nullopt when done.
std::optional<Reason> replaceReason(const switching::ReplaceOutcome& outcome);
// Done, refused with nothing changed, or an undo that could not finish.
ExitCode replaceExitCode(const switching::ReplaceOutcome& outcome);
// Why the first-time backup could not be taken.
Reason backupFailureReason(const switching::BackupOutcome& attempt);
std::optional<Reason> copyReason(const switching::CopyOutcome& outcome);

}  // namespace korvelle::operations

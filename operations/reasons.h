// The command line's English reasons for refusals, which scripts read.
#pragma once

#include <string>

#include "operations/exit_code.h"
#include "switching/backup.h"
#include "switching/file_replacement.h"
#include "switching/second_installation.h"

namespace korvelle::operations {

std::string replaceReason(const switching::ReplaceOutcome& outcome);
// Done, refused with nothing changed, or an undo that could not finish.
ExitCode replaceExitCode(const switching::ReplaceOutcome& outcome);
// Why the first-time backup could not be taken.
std::string backupFailureCode(const switching::BackupOutcome& attempt);
std::string copyReason(const switching::CopyOutcome& outcome);

}  // namespace korvelle::operations

// Which refusals are worth retrying with administrator rights: only those for
// access rights that left the game as it was. A file in use, a full disk or
// another copy at work would refuse an administrator just the same.
#pragma once

#include "switching/backup.h"
#include "switching/backup_before_conversion.h"
#include "switching/file_replacement.h"
#include "switching/registry_import.h"

namespace korvelle::elevation {

// What the elevated program is asked to do again.
enum class ElevatedOperation { Convert, Restore, ImportRegistry };

// What the user already said yes to in the window before the refusal: the
// elevated copy gets it on its command line and never asks again.
struct GivenAnswers {
    bool convertWithoutBackup = false;  // --no-backup-ok
    bool restoreUnchecked = false;      // --unchecked-ok
};

// A conversion or a restore's replacement.
bool offersElevation(const switching::ReplaceOutcome& outcome);
// A restore, or the first-time backup taken before a conversion.
bool offersElevation(const switching::BackupOutcome& outcome);
bool offersElevation(const switching::RegistryImportOutcome& outcome);
// The backup retried before a conversion, when it still could not be taken
// and nothing else holds the installed files.
bool offersElevation(const switching::BackupCheck& check);

}  // namespace korvelle::elevation

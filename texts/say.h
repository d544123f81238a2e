// Which texts and values say each outcome of the game session. A Texts
// renders them; nothing here holds words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "switching/backup.h"
#include "switching/backup_before_conversion.h"
#include "switching/file_replacement.h"
#include "switching/identification.h"
#include "switching/registry_import.h"
#include "switching/second_installation.h"
#include "texts/said.h"

namespace korvelle::texts::say {

// A text with no values.
inline Said text(TextId id) { return Said{id, {}}; }

// "“STORM.DLL”", or nothing for no name.
Value quotedFileName(const std::wstring& name);

// Why a replacement did not happen and what the user can do. Shared by the
// conversion and the restore messages; nothing for one that succeeded.
Value replaceFailureReason(const switching::ReplaceOutcome& outcome);
// After a conversion attempt.
Said conversion(const switching::ReplaceOutcome& outcome);
// The same, with a line saying so when it went ahead without a backup.
Message conversion(const switching::ReplaceOutcome& outcome, const switching::BackupCheck& backup);
// After a restore request, if there is anything to say.
Message restore(const switching::BackupOutcome& outcome);
// Why the backup could not be taken, as a few words for a sentence.
Said backupFailureReason(const switching::BackupOutcome& outcome);
// Before converting without a backup, naming why it could not be taken.
Said conversionWithoutBackupQuestion(const switching::BackupCheck& check);
// Why a second installation was not made; target: its folder. Nothing for
// one that was made.
Value copyFailureReason(const switching::CopyOutcome& outcome, const std::wstring& target);
Said registryFailure(const switching::RegistryImportOutcome& outcome);
// Why the game's executable (a full path) could not be started.
Said gameStartFailure(std::wstring_view program, platform::ErrorCode code);
// Whether to retry as administrator, naming the game folder; registry:
// for "导入注册表", else for the game files.
Said elevationQuestion(bool registry, const std::wstring& gameDir);
// The retry as administrator could not be started.
Said elevationNotStarted(platform::ErrorCode code);
// The elevated run ended without a message in its result file.
Said elevatedNoResult(std::uint32_t exitCode);
// A game's backup folder given as the game folder, naming the game's own.
Said backupFolderRefused(const std::wstring& folder, const std::wstring& gameDir);

// The level as the version display says it, with the count of files that
// are not the named level's; nothing for no game found.
Value versionText(const switching::Identification& facts);

// What finishing an interrupted run at start met; empty when nothing.
Message recovery(const switching::RecoveryOutcome& outcome);

}  // namespace korvelle::texts::say

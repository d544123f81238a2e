#include "switching/backup_before_conversion.h"

#include "switching/conversion.h"

namespace korvelle::switching {

BackupCheck backupBeforeConversion(platform::FileSystem& files, platform::PayloadStore& payloads,
                                   const GameState& state) {
    BackupCheck check;
    // Looked at under the folder's lock, where a linked 备份 shows as one.

    check.attempt = takeBackup(files, state);
    switch (check.attempt.result) {
        case BackupResult::BackupTaken:
            check.status = BackupBeforeConversion::Taken;
            return check;
        case BackupResult::NothingDone:
            // Taken meanwhile by another copy.
            return check;
        default:
            break;
    }
    // A lock no wait or right would get: the conversion refuses for it too.
    // So does a game file too large to be copied, which it would not replace either.
    if (check.attempt.replace.failure == ReplaceFailure::FolderBusy ||
        check.attempt.replace.failure == ReplaceFailure::LockBlocked ||
        check.attempt.replace.failure == ReplaceFailure::FileTooLarge) {
        check.status = BackupBeforeConversion::FolderBusy;
        return check;
    }
    // Refused for access rights, the window first offers the retry as
    // administrator (elevation/); here it is one reason like the others.
    check.status = installedFilesAreALevel(files, payloads, state.GameDir)
                       ? BackupBeforeConversion::NotNeeded
                       : BackupBeforeConversion::Ask;
    return check;
}

}  // namespace korvelle::switching

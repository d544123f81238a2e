#include "elevation/elevation_offer.h"

namespace korvelle::elevation {

bool offersElevation(const switching::ReplaceOutcome& outcome) {
    // An undo that could not finish has left files to put right first; the
    // next start does that.
    return outcome.failure == switching::ReplaceFailure::AccessDenied &&
           !outcome.rollbackIncomplete;
}

bool offersElevation(const switching::BackupOutcome& outcome) {
    using switching::BackupResult;
    switch (outcome.result) {
        case BackupResult::RestoreFailed:
            return offersElevation(outcome.replace);
        case BackupResult::BackupIncomplete:
            // A failed backup leaves no marker and changes no game file.
            return outcome.replace.code == platform::error::kAccessDenied;
        default:
            return false;
    }
}

bool offersElevation(const switching::RegistryImportOutcome& outcome) {
    return !outcome.ok && outcome.code == platform::error::kAccessDenied;
}

bool offersElevation(const switching::BackupCheck& check) {
    return check.status == switching::BackupBeforeConversion::Ask && offersElevation(check.attempt);
}

}  // namespace korvelle::elevation

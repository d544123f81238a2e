// The questions an operation may have to ask on its way. The window answers
// with its message boxes, the command line from its flags; the elevated copy
// is started with the answers already given and so never asks again.
#pragma once

#include <optional>

#include "elevation/elevation_offer.h"
#include "switching/backup_before_conversion.h"
#include "switching/registry_import.h"

namespace korvelle::operations {

// A refusal for access rights that administrator rights might overcome.
struct RetryOffer {
    elevation::ElevatedOperation operation = elevation::ElevatedOperation::Convert;
    int versionIndex = -1;          // Convert: the level
    elevation::GivenAnswers given;  // what was said yes to so far; goes with the retry
    // ImportRegistry: the write that was refused.
    std::optional<switching::RegistryImportOutcome> registry;
};

struct Result;

class Answers {
public:
    virtual ~Answers() = default;
    // The first-time backup could not be taken: convert without one?
    virtual bool convertWithoutBackup(const switching::BackupCheck& check) = 0;
    // The backup cannot be checked against its list: restore it anyway?
    virtual bool restoreUnchecked() = 0;
    // Retry as administrator? Yes has the elevated copy run the operation.
    virtual bool retryAsAdministrator(const RetryOffer& offer) = 0;
    // A pending start finished, a folder chosen in the file dialog, the
    // elevated copy not started, the game after the elevated copy ran: shown
    // as they come, before any question (soFar: the result's start, located,
    // elevationNotStarted and after).
    virtual void progress(const Result& soFar) { (void)soFar; }
};

}  // namespace korvelle::operations

/*
 * Turns the result of a finished operation into text ids with their values; wording them is left
 * to whoever renders the message. The operation picks one helper, and each helper takes the
 * outcomes in a fixed order, the first match deciding the words. Cases that need no wording of the
 * command line's own are handed to the shared say functions. Nothing is kept between calls.
 */
#include "command_line/command_message.h"

#include <cstddef>

#include "switching/level_table.h"
#include "texts/say.h"

namespace korvelle::command_line {
namespace {

using operations::Operation;
using operations::Outcome;
using operations::Result;
using operations::Stage;

namespace say = texts::say;
using texts::Said;
using texts::TextId;

texts::Message convertMessage(const Result& result, int versionIndex) {
    switch (result.outcome) {
        case Outcome::GameNotFound:
            return {say::text(TextId::GameNotFound)};
        default:
            break;
    }
    // A stop at the backup stage is told here, before the replacement is looked at. A declined run
    // carries the reason its backup attempt failed.
    if (result.stage == Stage::Backup) {
        if (result.outcome == Outcome::Declined)
            return {Said{TextId::CommandLineNoBackupRefused,
                         {say::backupFailureReason(result.backup.attempt)}}};
        // These two failures keep the words a conversion gives them; whatever else stopped the
        // backup stage is told as a busy folder.
        if (result.replace.failure == switching::ReplaceFailure::LockBlocked ||
            result.replace.failure == switching::ReplaceFailure::FileTooLarge)
            return {say::conversion(result.replace)};
        return {say::text(TextId::ReasonFolderBusy)};
    }
    const switching::ReplaceOutcome& outcome = result.replace;
    // Success with nothing replaced means the files were at the level already. The index check
    // must come before the table is read: the default -1, cast to size_t, would be a huge
    // subscript. With -1 the result falls through to the general conversion words. An index that
    // is not negative must lie inside the level table.
    if (outcome.ok() && !outcome.replaced && versionIndex >= 0) {
        const std::wstring_view level =
            switching::levels()[static_cast<std::size_t>(versionIndex)].label;
        return {Said{TextId::CommandLineAlreadyAtLevel, {level}}};
    }
    return say::conversion(outcome, result.backup);
}

texts::Message restoreMessage(const Result& result) {
    switch (result.outcome) {
        case Outcome::GameNotFound:
            return {say::text(TextId::GameNotFound)};
        case Outcome::Declined:
            return {say::text(TextId::CommandLineUncheckedBackupRefused)};
        default:
            break;
    }
    // Tested before the outcome below, so a restore that found no backup says so even if its
    // outcome is NothingToRestore too.
    if (result.restore.result == switching::BackupResult::NoBackupToRestore)
        return {say::text(TextId::NoBackupToRestore)};
    if (result.outcome == Outcome::NothingToRestore)
        return {say::text(TextId::CommandLineNothingToRestore)};
    return say::restore(result.restore);
}

texts::Message registryMessage(const Result& result) {
    switch (result.outcome) {
        case Outcome::Done:
            return {say::text(TextId::CommandLineRegistryWritten)};
        case Outcome::GameNotFound:
            return {say::text(TextId::GameNotFound)};
        case Outcome::Refused:
            return {Said{TextId::CommandLineRegistryFailed,
                         {say::registryFailure(result.registry),
                          texts::SystemError{result.registry.code, false, std::nullopt}}}};
        default:
            // An outcome without words here gives an empty message, not a general error.
            return {};
    }
}

texts::Message startMessage(const Result& result) {
    switch (result.outcome) {
        case Outcome::Done:
            return {Said{TextId::CommandLineGameStarted, {result.program}}};
        case Outcome::GameNotFound:
            return {say::text(TextId::GameNotFound)};
        case Outcome::Refused:
            return {say::gameStartFailure(result.program, result.code)};
        default:
            return {};
    }
}

}  // namespace

texts::Message commandMessage(Operation operation, const Result& result, int versionIndex) {
    switch (operation) {
        case Operation::Convert:
            return convertMessage(result, versionIndex);
        case Operation::Restore:
            return restoreMessage(result);
        case Operation::ImportRegistry:
            return registryMessage(result);
        case Operation::StartGame:
            return startMessage(result);
        // An operation without a case gets an empty message, so a new one stays silent until it is
        // given a helper.
        default:
            return {};
    }
}

}  // namespace korvelle::command_line

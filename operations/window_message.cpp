/*
 * Chooses the message box the window shows after an operation, its tone, or no box at all.
 * windowBox sends a conversion and a restore to helpers of their own, while a registry import and
 * a game start get a box only when refused. The words come from texts::say, made from the facts in
 * the Result, so outcome, stage and those facts have to agree. windowReport adds whether the
 * display is refreshed before the report.
 */
#include "operations/window_message.h"

#include "texts/say.h"

namespace korvelle::operations {
namespace {

namespace say = texts::say;
using texts::TextId;

Box warningOrPlain(texts::Message message, bool plain) {
    return Box{std::move(message), plain ? Tone::Plain : Tone::Warning};
}

std::optional<Box> convertBox(const Result& result) {
    switch (result.outcome) {
        case Outcome::Declined:
        case Outcome::Elevated:
            return std::nullopt;
        case Outcome::GameNotFound:
            // A backup folder was refused with its own message.
            if (result.backupFolderChosen) return std::nullopt;
            return Box{{say::text(TextId::GameNotFound)}, Tone::Plain};
        default:
            break;
    }
    // Refused before the conversion itself, for instance at Stage::Start while another copy holds
    // the folder: the words come from replace alone, without the backup check, and are always a
    // warning.
    if (result.stage != Stage::Operation)
        return warningOrPlain({say::conversion(result.replace)}, false);
    return warningOrPlain(say::conversion(result.replace, result.backup), result.replace.ok());
}

std::optional<Box> restoreBox(const Result& result) {
    switch (result.outcome) {
        case Outcome::Declined:
        case Outcome::Elevated:
        case Outcome::GameNotFound:
            return std::nullopt;
        default:
            break;
    }
    texts::Message message = say::restore(result.restore);
    // Nothing to say means no box, rather than an empty one.
    if (message.empty()) return std::nullopt;
    // Plain needs both: a refusal at an earlier stage stays a warning whatever restore.result
    // holds.
    return warningOrPlain(std::move(message),
                          result.stage == Stage::Operation &&
                              result.restore.result == switching::BackupResult::Restored);
}

}  // namespace

std::optional<Box> backupFolderRefusal(const switching::Identification& located) {
    // backupOf is empty unless the chosen folder is a game's backup folder.
    if (located.backupOf.empty()) return std::nullopt;
    return Box{{say::backupFolderRefused(located.gameDir, located.backupOf)}, Tone::Warning};
}

std::optional<Box> windowBox(Operation operation, const Result& result) {
    switch (operation) {
        case Operation::Convert:
            return convertBox(result);
        case Operation::Restore:
            return restoreBox(result);
        case Operation::ImportRegistry:
            if (result.outcome != Outcome::Refused) return std::nullopt;
            return Box{{say::registryFailure(result.registry)}, Tone::Error};
        case Operation::StartGame:
            if (result.outcome != Outcome::Refused) return std::nullopt;
            return Box{{say::gameStartFailure(result.program, result.code)}, Tone::Warning};
        default:
            return std::nullopt;
    }
}

WindowReport windowReport(Operation operation, const Result& result, bool registryFailureShown) {
    WindowReport report;
    // The restore reports before the display is refreshed.
    report.displayFirst = operation != Operation::Restore;
    // An import failure the user has already seen is not put in the report a second time.
    if (!(operation == Operation::ImportRegistry && registryFailureShown)) report.box = result.box;
    return report;
}

}  // namespace korvelle::operations

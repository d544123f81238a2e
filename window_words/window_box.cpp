#include "window_words/window_box.h"

#include <cstdint>
#include <string>

#include "switching/game_session.h"
#include "texts/say.h"

namespace korvelle::window_words {
namespace {

using operations::Outcome;
using operations::Reason;
using operations::Stage;

namespace say = texts::say;
using texts::TextId;

Box warningOrPlain(texts::Message message, bool plain) {
    return Box{std::move(message), plain ? Tone::Plain : Tone::Warning};
}

std::optional<Box> convertBox(const Result& result) {
    switch (result.outcome) {
        case Outcome::Declined:
            return std::nullopt;
        case Outcome::GameNotFound:
            // A backup folder was refused with its own message.
            if (result.backupFolderChosen) return std::nullopt;
            return Box{{say::text(TextId::GameNotFound)}, Tone::Plain};
        default:
            break;
    }
    if (result.stage != Stage::Operation)
        return warningOrPlain({say::conversion(result.replace)}, false);
    return warningOrPlain(say::conversion(result.replace, result.backup), result.replace.ok());
}

std::optional<Box> restoreBox(const Result& result) {
    switch (result.outcome) {
        case Outcome::Declined:
        case Outcome::GameNotFound:
            return std::nullopt;
        default:
            break;
    }
    texts::Message message = say::restore(result.restore);
    if (message.empty()) return std::nullopt;
    return warningOrPlain(std::move(message),
                          result.stage == Stage::Operation &&
                              result.restore.result == switching::BackupResult::Restored);
}

// A refused write, as the conversion or the restore says it.
Box refusedWrite(Operation operation, const switching::ReplaceOutcome& refusal, Tone failed) {
    if (operation == Operation::Restore)
        return Box{say::restore({switching::BackupResult::RestoreFailed, refusal}), failed};
    return Box{{say::conversion(refusal)}, failed};
}

// What the elevated copy found the folder to be as it opened it, in the box
// the window shows where it meets the same itself.
std::optional<Box> refusedAsOpened(Operation operation, Reason reason,
                                   const switching::StartOutcome& opened, Tone failed) {
    const switching::Identification& facts = opened.identification;
    const std::wstring& linked = opened.recovery.linkedTemporary;
    switch (reason) {
        case Reason::BackupFolder:
            return backupFolderRefusal(facts);
        case Reason::UnfinishedCopy:
            if (facts.unfinishedCopyOf.empty()) return std::nullopt;
            return Box{{texts::Said{TextId::CommandLineUnfinishedCopy,
                                    {facts.gameDir, facts.unfinishedCopyOf}}},
                       failed};
        case Reason::FileLink:
            if (linked.empty()) return std::nullopt;
            // The window's own import meets no linked temporary: said as its start says it.
            if (operation == Operation::ImportRegistry)
                return Box{say::recovery(opened.recovery), failed};
            return refusedWrite(
                operation,
                {switching::ReplaceFailure::LinkRefused, linked, platform::error::kLinkRefused},
                failed);
        default:
            return std::nullopt;
    }
}

// An elevated copy that reported no script's outcome: it refused before one,
// or wrote nothing. A failure is said as the operation's own would be; a
// refusal before any work in the words the copy has for it, or in the
// window's own where it meets the same.
Box unreportedBox(Operation operation, const Result& result) {
    const Tone failed = operation == Operation::ImportRegistry ? Tone::Error : Tone::Warning;
    const std::wstring gameDir = result.after ? result.after->gameDir : std::wstring();
    if (result.reason == Reason::FolderChanged)
        return Box{{texts::Said{TextId::CommandLineFolderChanged, {gameDir}}}, failed};
    if (result.reason == Reason::FolderLocked)
        return Box{{say::text(TextId::ReasonFolderBusy)}, failed};
    if (result.reason == Reason::GameNotFound)
        return Box{
            {say::text(TextId::GameNotFound), texts::Said{TextId::CommandLineNoGameIn, {gameDir}}},
            failed};
    if (result.reason == Reason::Remastered && operation != Operation::ImportRegistry)
        return refusedWrite(operation, switching::remasteredRefusal(), failed);
    if (result.opened && result.reason) {
        if (auto box = refusedAsOpened(operation, *result.reason, *result.opened, failed))
            return *box;
    }
    const std::uint32_t exitCode = result.child->exitCode;
    return Box{{say::elevatedNoResult(exitCode)}, exitCode == 0 ? Tone::Plain : failed};
}

}  // namespace

std::optional<Box> backupFolderRefusal(const switching::Identification& located) {
    if (located.backupOf.empty()) return std::nullopt;
    return Box{{say::backupFolderRefused(located.gameDir, located.backupOf)}, Tone::Warning};
}

std::optional<Box> windowBox(Operation operation, const Result& result) {
    if (result.child && !result.child->reported) return unreportedBox(operation, result);
    switch (operation) {
        case Operation::Convert:
            return convertBox(result);
        case Operation::Restore:
            return restoreBox(result);
        case Operation::ImportRegistry:
            // Written by the elevated copy: the retry is confirmed.
            if (result.child && result.outcome == Outcome::Done)
                return Box{{say::text(TextId::CommandLineRegistryWritten)}, Tone::Plain};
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
    // The restore reports before the display is refreshed, unless an elevated
    // copy ran it: its outcome is said on the display as the window now finds it.
    report.displayFirst = operation != Operation::Restore || result.child.has_value();
    // The registry's own failure was said before the offer; the elevated
    // copy's outcome is news.
    if (!(operation == Operation::ImportRegistry && registryFailureShown && !result.child))
        report.box = windowBox(operation, result);
    return report;
}

}  // namespace korvelle::window_words

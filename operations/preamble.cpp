#include "operations/preamble.h"

#include "operations/reasons.h"

namespace korvelle::operations {
namespace {

using switching::GameSession;
using switching::ReplaceOutcome;

// What a write meets while another copy still holds the folder.
ReplaceOutcome folderBusy() {
    return ReplaceOutcome{switching::ReplaceFailure::FolderBusy, L"",
                          platform::error::kSharingViolation};
}

// A start left pending is finished first (its lock waited for once); true
// when another copy still holds the folder.
bool startStillPending(GameSession& session, Result& result, Answers* answers) {
    result.start = session.finishStart();
    if (result.start && answers) answers->progress(result);
    return result.start && result.start->folderBusy;
}

bool notFound(Result& result) {
    result.outcome = Outcome::GameNotFound;
    result.exitCode = ExitCode::GameNotFound;
    result.reason = Reason::GameNotFound;
    return false;
}

// The file dialog while the game is not found; true when it is found now.
bool found(GameSession& session, platform::FileDialog* dialog, Result& result, Answers* answers) {
    if (dialog) result.located = session.locate(*dialog);
    if (result.located && answers) answers->progress(result);
    if (session.state().GameFound) return true;
    result.backupFolderChosen = !session.lastIdentification().backupOf.empty();
    return notFound(result);
}

bool refuseFolder(Result& result, Reason reason, const ReplaceOutcome& refusal = ReplaceOutcome{}) {
    refuse(result, Stage::Folder, refusal);
    result.reason = reason;
    return false;
}

bool openedAlready(GameSession& session, Work work, Result& result, Answers* answers,
                   platform::FileDialog* dialog) {
    const bool gameFiles = work == Work::GameFiles;
    // Waited for once: still held, the work on the game files is refused at once.
    if (startStillPending(session, result, answers) && gameFiles) {
        refuse(result, Stage::Start, folderBusy());
        return false;
    }
    // Said at once: no file dialog is offered instead.
    if (gameFiles && session.remastered()) {
        refuse(result, Stage::Remastered, switching::remasteredRefusal());
        return false;
    }
    return found(session, dialog, result, answers);
}

// A command's folder: the session puts it right before anything reads it,
// unless it only looks.
bool openedForCommand(GameSession& session, const Opening& opening, Work work, Result& result) {
    switching::StartOutcome& opened = result.opened.emplace();
    if (opening.way == Opening::Way::Look) {
        opened.identification = session.look(opening.folder);
    } else {
        opened = session.start({opening.folder, false, switching::LockWait::AFewSeconds});
    }
    const switching::Identification& facts = opened.identification;
    if (opened.folderBusy) return refuseFolder(result, Reason::FolderLocked, folderBusy());
    // A linked temporary was left alone: nothing is done beside it.
    if (!opened.recovery.linkedTemporary.empty()) return refuseFolder(result, Reason::FileLink);
    // Whether or not a StarCraft.exe stands there.
    if (work != Work::Registry && facts.edition == switching::Edition::Remastered)
        return refuseFolder(result, Reason::Remastered, switching::remasteredRefusal());
    if (work != Work::SecondInstallation) {
        if (!facts.backupOf.empty()) return refuseFolder(result, Reason::BackupFolder);
        if (!facts.unfinishedCopyOf.empty()) return refuseFolder(result, Reason::UnfinishedCopy);
    }
    if (!facts.gameFound) return notFound(result);
    return true;
}

}  // namespace

bool preamble(GameSession& session, const Opening& opening, Work work, Result& result,
              Answers* answers, platform::FileDialog* dialog) {
    if (opening.way == Opening::Way::AlreadyOpen)
        return openedAlready(session, work, result, answers, dialog);
    return openedForCommand(session, opening, work, result);
}

Result& refuse(Result& result, Stage stage, const ReplaceOutcome& refusal) {
    result.outcome = Outcome::Refused;
    result.stage = stage;
    result.exitCode = ExitCode::Refused;
    result.reason = replaceReason(refusal);
    result.replace = refusal;
    return result;
}

void setReplaceResult(Result& result, const ReplaceOutcome& outcome) {
    result.stage = Stage::Operation;
    result.exitCode = replaceExitCode(outcome);
    if (outcome.ok()) {
        result.outcome = Outcome::Done;
        return;
    }
    result.outcome = Outcome::Refused;
    result.reason = replaceReason(outcome);
}

}  // namespace korvelle::operations

/*
 * Carries one game folder through finding, recovery, identification, backup, conversion, restore
 * and launch, leaving the file work to free functions that share state_. A start recovers the
 * folder before identifying it and takes the first backup last; a folder held by another copy is
 * remembered for finishStart(). Sets and markers are compared by folderKey(), so one folder
 * spelled two ways counts once. convert() leaves its verified digests for the next identify(), and
 * its record of a missing backup for restore(). Conversion and restore look for a Remastered
 * folder before they go on.
 */
#include "switching/game_session.h"

#include <cwctype>
#include <utility>

#include "switching/conversion.h"
#include "switching/game_paths.h"
#include "switching/unfinished_copy.h"

namespace korvelle::switching {

namespace {

// An empty name becomes a lone backslash, the root of the current drive, so a caller for whom
// empty means no folder has to test that first.
std::wstring withBackslash(std::wstring folder) {
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

// Windows folder names ignore case.
std::wstring folderKey(const std::wstring& folder) {
    // "D:\Games\SC" and "d:\games\sc\" both give "d:\games\sc\".
    std::wstring key = withBackslash(folder);
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(c));
    return key;
}

}  // namespace

GameSession::GameSession(platform::FileSystem& files, platform::Registry& registry,
                         platform::PayloadStore& payloads, platform::Desktop& desktop,
                         VersionCatalogue catalogue)
    : files_(files),
      registry_(registry),
      payloads_(payloads),
      desktop_(desktop),
      catalogue_(catalogue) {}

platform::ErrorCode GameSession::recoverOnce(const std::wstring& folder, LockWait wait) {
    // The empty test comes before the key is made, since the key of an empty name is a backslash
    // and no longer looks empty. The early returns below record nothing, so their checks run again
    // at the next call.
    if (folder.empty() || recovered_.count(folderKey(folder))) return platform::error::kSuccess;
    // Not even a lock file is written in a Remastered folder.
    if (editionOf(files_, withBackslash(folder)) == Edition::Remastered)
        return platform::error::kSuccess;
    // A backup folder holds no replacement of its own to finish, and an
    // unfinished copy is finished only by the copy done again.
    if (gameFolderOfBackup(files_, withBackslash(folder))) return platform::error::kSuccess;
    if (readUnfinishedCopy(files_, withBackslash(folder))) return platform::error::kSuccess;
    RecoveryOutcome said;
    const platform::ErrorCode code =
        recoverGameFolder(files_, GameState{withBackslash(folder), false}, wait, &said);
    // A failure other than a held lock also counts as done and is not tried again in this session;
    // a held folder stays out of the set, so the next call retries it.
    if (!platform::error::isInUse(code)) recovered_.insert(folderKey(folder));
    // One start can recover two folders, the tool's own and the game's: the first linked name is
    // kept, while the files kept aside add up.
    if (recovery_.linkedTemporary.empty()) recovery_.linkedTemporary = said.linkedTemporary;
    recovery_.keptAside.insert(recovery_.keptAside.end(), said.keptAside.begin(),
                               said.keptAside.end());
    return code;
}

Identification GameSession::find() {
    // A conversion cut off in the tool's own folder may have left the
    // executable set aside; it is put back first, so the game is still found there.
    recoverOnce(files_.ownExeDirectory());
    FindGameDir(state_, files_, registry_);
    return identify();
}

StartOutcome GameSession::start(const StartRequest& request) {
    // Drops what earlier calls gathered, so the outcome tells of this start alone.
    recovery_ = {};
    bool knownBusy = false;
    if (request.folder) {
        state_.GameDir = withBackslash(*request.folder);
        state_.GameFound = false;
    } else {
        const std::wstring ownDir = files_.ownExeDirectory();
        const platform::ErrorCode own = recoverOnce(ownDir, request.wait);
        FindGameDir(state_, files_, registry_);
        // The own folder, found held, is not tried a second time.
        knownBusy = platform::error::isInUse(own) && folderKey(state_.GameDir) == folderKey(ownDir);
    }
    return startInGameFolder(knownBusy, request.wait, request.firstBackup);
}

StartOutcome GameSession::startInGameFolder(bool knownBusy, LockWait wait, bool firstBackup) {
    StartOutcome outcome;
    // When knownBusy is set, recoverOnce is not called at all. An error other than a held lock
    // does not stop the start: identification and backup still follow.
    outcome.folderBusy = knownBusy || platform::error::isInUse(recoverOnce(state_.GameDir, wait));
    // Handed over and emptied in one step, so a later finishStart() does not report the same files
    // again.
    outcome.recovery = std::exchange(recovery_, {});
    identification_ = identifyGame(state_, files_, catalogue_, checking_);
    outcome.identification = identification_;
    if (firstBackup && state_.GameFound && !outcome.folderBusy &&
        identification_.edition == Edition::Classic) {
        BackupOptions options;
        options.wait = wait;
        outcome.backup = takeBackup(files_, state_, options);
        // Taken by another copy between the recovery and the backup.
        if (outcome.backup.replace.failure == ReplaceFailure::FolderBusy) {
            // The refusal is replaced by a fresh backup outcome, leaving folderBusy to tell the
            // caller. The recovery may already be recorded as done, in which case finishStart()
            // repeats only the identification and the backup.
            outcome.backup = {};
            outcome.folderBusy = true;
        }
    }
    // Written at each start, so one that gets through also clears the mark of an earlier one that
    // did not.
    pendingFolder_ = outcome.folderBusy ? folderKey(state_.GameDir) : std::wstring();
    return outcome;
}

std::optional<StartOutcome> GameSession::finishStart(LockWait wait) {
    if (pendingFolder_.empty()) return std::nullopt;
    // Passing false makes recoverOnce try the lock again; if the folder is still held, it becomes
    // pending once more.
    return startInGameFolder(false, wait);
}

Identification GameSession::look(const std::optional<std::wstring>& folder) {
    if (folder) {
        state_.GameDir = withBackslash(*folder);
        state_.GameFound = false;
    } else {
        FindGameDir(state_, files_, registry_);
    }
    // Calls identifyGame directly, because identify() would run the recovery, which can write.
    identification_ = identifyGame(state_, files_, catalogue_, checking_);
    return identification_;
}

CopyPlan GameSession::planCopy(const std::wstring& targetDir, int versionIndex) {
    return planInstallationCopy(files_, payloads_, catalogue_, withBackslash(state_.GameDir),
                                withBackslash(targetDir), versionIndex);
}

IntoOutcome GameSession::copyInto(const std::wstring& targetDir, int versionIndex,
                                  const CopyProgressSink& progress) {
    IntoOutcome outcome;
    const std::wstring target = withBackslash(targetDir);
    outcome.copy = copyInstallation(files_, payloads_, catalogue_, withBackslash(state_.GameDir),
                                    target, versionIndex, progress);
    if (outcome.copy.ok()) {
        // A state of its own for the new folder, so state_ and the last identification go on
        // describing the source game.
        GameState there{target, false};
        outcome.there = identifyGame(there, files_, catalogue_, checking_);
    }
    return outcome;
}

Identification GameSession::identify() {
    // A folder the start found held is retried by finishStart only.
    if (folderKey(state_.GameDir) != pendingFolder_) recoverOnce(state_.GameDir);
    std::vector<VerifiedFile> verified;
    // The digests serve only the folder they were taken in: after a conversion in D:\SC,
    // identifying E:\SC drops them unused. Both fields are cleared either way, so a later call
    // cannot meet old digests. identifyGame still hashes the executable itself; the list can spare
    // only the other files.
    if (verifiedFolder_ == folderKey(state_.GameDir)) verified = std::move(verified_);
    verified_.clear();
    verifiedFolder_.clear();
    identification_ = identifyGame(state_, files_, catalogue_, checking_, verified);
    return identification_;
}

std::optional<Identification> GameSession::locate(platform::FileDialog& dialog) {
    if (!chooseGameDir(state_, files_, dialog)) return std::nullopt;
    return identify();
}

bool GameSession::remastered() {
    return editionOf(files_, withBackslash(state_.GameDir)) == Edition::Remastered;
}

BackupCheck GameSession::backupBeforeConversion() {
    if (remastered()) return BackupCheck{BackupBeforeConversion::Remastered, {}};
    // The member hides the free function of the same name, so the qualifier is needed to reach it.
    return switching::backupBeforeConversion(files_, payloads_, state_);
}

ReplaceOutcome GameSession::convert(int versionIndex) {
    if (remastered()) return remasteredRefusal();
    // Asked before the conversion, so that convertedWithoutBackup_ records the state the
    // conversion began in.
    const bool hadBackup = backupTaken(files_, state_);
    ReplaceOutcome outcome = convertToVersion(files_, payloads_, state_, versionIndex, catalogue_);
    if (outcome.ok() && !hadBackup) convertedWithoutBackup_.insert(folderKey(state_.GameDir));
    verified_ = outcome.verified;
    // Kept with the list because GameDir may change before the next identify().
    verifiedFolder_ = folderKey(state_.GameDir);
    return outcome;
}

ConversionPlan GameSession::planConversion(int versionIndex) {
    ConversionPlan plan;
    if (remastered()) {
        plan.outcome = remasteredRefusal();
        return plan;
    }
    std::vector<int> numbers;
    plan.outcome =
        switching::planConversion(files_, payloads_, state_, versionIndex, catalogue_, numbers);
    for (int number : numbers) plan.filesToReplace.emplace_back(gameFile(number).backupName);
    plan.backupToTake = !backupTaken(files_, state_);
    // The one obstacle to the backup a look can tell: a file named 备份.
    plan.backupWouldAsk =
        plan.backupToTake &&
        files_.fileExists(state_.GameDir + std::wstring(game_paths::kBackupFolder)) &&
        !installedFilesAreALevel(files_, payloads_, state_.GameDir);
    return plan;
}

RestorePlan GameSession::planRestore(bool restoreUnchecked) {
    RestorePlan plan;
    if (remastered()) {
        plan.outcome = BackupOutcome{BackupResult::RestoreFailed, remasteredRefusal()};
        return plan;
    }
    std::vector<std::wstring> copies;
    plan.outcome =
        switching::planRestore(files_, state_, BackupOptions{catalogue_, restoreUnchecked}, copies);
    // In file-number order, as a conversion's plan names them.
    for (const GameFile& file : gameFiles()) {
        for (const std::wstring& copy : copies) {
            if (copy == file.backupName) plan.filesToReplace.push_back(copy);
        }
    }
    return plan;
}

BackupOutcome GameSession::restore(bool restoreUnchecked) {
    if (remastered()) return BackupOutcome{BackupResult::RestoreFailed, remasteredRefusal()};
    BackupOutcome outcome =
        restoreBackup(files_, state_, BackupOptions{catalogue_, restoreUnchecked});
    // NothingDone alone does not say why. It becomes NoBackupToRestore only if this session
    // converted the folder without a backup and there is still none; otherwise it stands.
    if (outcome.result == BackupResult::NothingDone &&
        convertedWithoutBackup_.count(folderKey(state_.GameDir)) && !backupTaken(files_, state_)) {
        outcome.result = BackupResult::NoBackupToRestore;
    }
    return outcome;
}

RegistryImportOutcome GameSession::importRegistry() {
    return writeRegistryEntries(registry_, state_);
}

std::vector<std::uint8_t> GameSession::registryFile() {
    return registryFileBytes(registryFileText(state_, registry_.separate32BitView()));
}

platform::ErrorCode GameSession::exportRegistry(const std::wstring& path) {
    // The bytes are ready before the old file is deleted, and a failed deletion ends the export
    // before anything is written.
    const std::vector<std::uint8_t> bytes = registryFile();
    if (files_.fileExists(path)) {
        if (const platform::ErrorCode code = files_.deleteFile(path);
            code != platform::error::kSuccess)
            return code;
    }
    return files_.writeNewFile(path, bytes);
}

platform::ErrorCode GameSession::startGame() {
    // Named explicitly and started in the game folder, where the game looks for its files.
    return desktop_.startProgram(gameExecutablePath(), state_.GameDir);
}

std::wstring GameSession::gameExecutablePath() const {
    // Plain joining relies on the trailing backslash that identification puts on GameDir.
    return state_.GameDir + std::wstring(game_paths::kGameExe);
}

platform::ErrorCode GameSession::openFolder() {
    if (!files_.directoryExists(state_.GameDir)) return platform::error::kPathNotFound;
    return desktop_.exploreFolder(state_.GameDir);
}

// Only the folder name goes; GameFound, the last identification and the folder records stay. With
// an empty name recoverOnce returns at once.
void GameSession::clear() { state_.GameDir.clear(); }

}  // namespace korvelle::switching

// One game session: where the game is, and the use cases on it. The window and
// a command line call the same session and word its outcomes themselves; it
// shows nothing and asks nothing (the file dialog is passed in by a caller
// that has one).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/payload_store.h"
#include "platform/registry.h"
#include "switching/backup.h"
#include "switching/backup_before_conversion.h"
#include "switching/file_replacement.h"
#include "switching/game_state.h"
#include "switching/identification.h"
#include "switching/registry_import.h"
#include "switching/second_installation.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching {

struct StartOutcome {
    Identification identification;
    // The first-time backup; NothingDone when the game was not found or a
    // complete backup was there already.
    BackupOutcome backup;
    // Another copy of the tool held the game folder: neither the recovery nor
    // the backup ran; finishStart() tries again.
    bool folderBusy = false;
    // What finishing an interrupted run met: a linked temporary left alone,
    // files kept aside by an undo.
    RecoveryOutcome recovery;
};

// What a write meets in a StarCraft: Remastered folder.
inline ReplaceOutcome remasteredRefusal() {
    return ReplaceOutcome{ReplaceFailure::Remastered, L"", platform::error::kSuccess};
}

// A second installation made from the game, and what it holds afterwards.
struct IntoOutcome {
    CopyOutcome copy;
    Identification there;  // the new folder, when it was made
};

struct StartRequest {
    std::optional<std::wstring> folder;  // given: nothing else is searched
    bool firstBackup = true;
    // Nothing is on screen yet at the window's start: a folder another copy
    // holds is not waited for.
    LockWait wait = LockWait::Never;
};

struct ConversionPlan {
    // Another copy holds the folder (FolderBusy), a payload is missing, a file
    // is in use; success when nothing stands in the way.
    ReplaceOutcome outcome;
    std::vector<std::wstring> filesToReplace;  // as identification names them
    // No complete backup: the conversion takes it first.
    bool backupToTake = false;
    // ... and it would fail ("备份" is a file), and the installed files are
    // no level's: the window would ask, a command refuses.
    bool backupWouldAsk = false;
};

struct RestorePlan {
    BackupOutcome outcome;  // see planRestore in backup.h
    std::vector<std::wstring> filesToReplace;
};

class GameSession {
public:
    GameSession(platform::FileSystem& files, platform::Registry& registry,
                platform::PayloadStore& payloads, platform::Desktop& desktop,
                VersionCatalogue catalogue);

    // Finds the game (the tool's own folder, else the registry's installation)
    // and identifies it.
    Identification find();
    // The one way to find, recover and identify: the game found as find()
    // finds it, or the folder given (nothing else searched), recovered and
    // identified, then the first-time backup when asked for and the game was
    // found. folderBusy: another copy held it, so it was not recovered; a
    // later finishStart() tries again. The window starts with the defaults;
    // a command line (with no window to come back to) gives its folder,
    // takes no backup here and waits for the lock.
    StartOutcome start(const StartRequest& request = {});
    // For a copy made elsewhere: the game found as start() finds it, or the
    // folder given, identified, with nothing written anywhere (no recovery).
    Identification look(const std::optional<std::wstring>& folder);
    // When the last start met a folder held by another copy: its recovery,
    // identification and backup again. nullopt when nothing is pending.
    // wait: whether the folder's lock is waited for (a window activated
    // again asks without waiting).
    std::optional<StartOutcome> finishStart(LockWait wait = LockWait::AFewSeconds);

    // Identifies the game in GameDir again.
    Identification identify();
    // While the game is not found: asks dialog for the executable and
    // identifies the chosen folder. nullopt when the dialog was not shown
    // (the game is found) or the user cancelled.
    std::optional<Identification> locate(platform::FileDialog& dialog);

    // The use cases below need the game found (state().GameFound).
    // Before a conversion: takes the first-time backup if it is missing, and
    // says whether the caller must ask before converting without one.
    BackupCheck backupBeforeConversion();
    // Converts to the level of versionIndex (0..12), all or nothing.
    ReplaceOutcome convert(int versionIndex);
    // What convert() after backupBeforeConversion() would do, looked at
    // without the lock and without writing.
    ConversionPlan planConversion(int versionIndex);
    // What restore(restoreUnchecked) would do, looked at the same way.
    RestorePlan planRestore(bool restoreUnchecked = false);
    // Puts the original files back from the backup, all or nothing. A backup
    // that cannot be checked gives RestoreUnchecked unless restoreUnchecked;
    // with no backup after a conversion made without one, NoBackupToRestore.
    BackupOutcome restore(bool restoreUnchecked = false);
    // Makes targetDir (full, with a trailing backslash) a copy of the game at
    // versionIndex, all or nothing; the game folder is only read.
    // What copyInto would do, and every refusal it would meet; reads only.
    CopyPlan planCopy(const std::wstring& targetDir, int versionIndex);
    IntoOutcome copyInto(const std::wstring& targetDir, int versionIndex,
                         const CopyProgressSink& progress = {});
    // Writes the game's registry entries for GameDir.
    RegistryImportOutcome importRegistry();
    // Writes the entries importRegistry() writes as a .reg file at path (a
    // file there is replaced); the registry is not touched.
    platform::ErrorCode exportRegistry(const std::wstring& path);
    // The bytes exportRegistry writes.
    std::vector<std::uint8_t> registryFile();
    // Starts the game's executable in the game folder.
    platform::ErrorCode startGame();
    // The executable startGame() starts.
    std::wstring gameExecutablePath() const;

    // GameDir is a StarCraft: Remastered installation, looked at now: every
    // use case that writes game files refuses there.
    bool remastered();

    // Opens the game folder in a folder window; kPathNotFound without one.
    platform::ErrorCode openFolder();

    // AllFiles unless set (ExecutableOnly serves a start-up comparison).
    void setFileChecking(FileChecking checking) { checking_ = checking; }

    const GameState& state() const { return state_; }
    const Identification& lastIdentification() const { return identification_; }
    // Forgets the game folder (the program's end).
    void clear();

private:
    // An interrupted conversion or restore is finished once per folder, before
    // anything reads that folder. A folder another copy holds is left for
    // later; the lock's refusal is returned.
    platform::ErrorCode recoverOnce(const std::wstring& folder,
                                    LockWait wait = LockWait::AFewSeconds);
    StartOutcome startInGameFolder(bool knownBusy, LockWait wait, bool firstBackup = true);

    platform::FileSystem& files_;
    platform::Registry& registry_;
    platform::PayloadStore& payloads_;
    platform::Desktop& desktop_;
    VersionCatalogue catalogue_;
    FileChecking checking_ = FileChecking::AllFiles;
    GameState state_;
    Identification identification_;
    std::set<std::wstring> recovered_;  // folders, lowercase, with a trailing backslash
    // What the recoveries since the last start began met, for its outcome.
    RecoveryOutcome recovery_;
    // The start's folder while another copy held it (as recovered_); empty otherwise.
    std::wstring pendingFolder_;
    // What the last conversion verified, in verifiedFolder_ (as recovered_),
    // for the identification after it; used once.
    std::vector<VerifiedFile> verified_;
    std::wstring verifiedFolder_;
    // Folders (as recovered_) converted in this run while they had no backup.
    std::set<std::wstring> convertedWithoutBackup_;
};

}  // namespace korvelle::switching

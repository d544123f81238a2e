#include "switching/backup.h"
#include "switching/file_size_limit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "digest/md5.h"
#include "switching/conversion.h"
#include "switching/folder_lock.h"
#include "switching/game_paths.h"
#include "switching/level_table.h"

namespace korvelle::switching {

namespace {

namespace error = platform::error;
using platform::ErrorCode;

constexpr wchar_t kBackupFolder[] = L"备份\\";
// Sizes and digests of the copies. Its rename into place is the backup's
// commit: from then on the backup is taken.
constexpr std::wstring_view kManifestName = L"Korvelle.md5";
// Every copy and the list are written under their name with this appended,
// and renamed only once all are written and flushed.
constexpr std::wstring_view kPendingSuffix = L".korvelle-new";

// In the table's backup order.
constexpr std::array<std::wstring_view, kGameFileCount> kBackupFiles = [] {
    std::array<std::wstring_view, kGameFileCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = gameFile(backupOrder()[i]).backupName;
    return names;
}();

std::wstring inFolder(const std::wstring& folder, std::wstring_view name) {
    return folder + std::wstring(name);
}

std::wstring pending(const std::wstring& folder, std::wstring_view name) {
    return inFolder(folder, name) + std::wstring(kPendingSuffix);
}

bool nameTaken(platform::FileSystem& files, const std::wstring& path) {
    return files.fileExists(path) || files.directoryExists(path);
}

// The list, or any of the five copies under its own name (a backup of an
// older version has no list): the backup is taken, and no name there is
// ever written, renamed or deleted again.
bool holdsABackup(platform::FileSystem& files, const std::wstring& backupDir) {
    if (nameTaken(files, inFolder(backupDir, kManifestName))) return true;
    return std::any_of(kBackupFiles.begin(), kBackupFiles.end(), [&](std::wstring_view name) {
        return nameTaken(files, inFolder(backupDir, name));
    });
}

// A copy keeps its source's attributes, and a read-only one refuses both an
// overwrite and a delete; what an earlier attempt left is made writable first.
void makeWritable(platform::FileSystem& files, const std::wstring& path) {
    if (files.fileExists(path)) files.setAttributes(path, platform::attributes::kArchive);
}

void deleteLeftover(platform::FileSystem& files, const std::wstring& path) {
    makeWritable(files, path);
    files.deleteFile(path);
}

struct FileFacts {
    std::uint64_t size = 0;
    std::string md5;
    bool operator==(const FileFacts&) const = default;
};

platform::Result<FileFacts> factsOf(platform::FileSystem& files, const std::wstring& path) {
    digest::TDigestContext context;
    digest::DigestInit(context);
    FileFacts facts;
    auto mapped = files.mapReadOnly(path);
    if (mapped) {
        const auto bytes = (*mapped)->bytes();
        facts.size = bytes.size();
        digest::DigestUpdate(context, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    } else if (mapped.error() != platform::error::kFileInvalid) {
        return platform::Result<FileFacts>::failure(mapped.error());
    }
    digest::TDigest result{};
    digest::DigestFinal(context, result);
    facts.md5 = digest::DigestHex(result);
    return facts;
}

// The same, read through a hold: what the digest covers stays in the file.
platform::Result<FileFacts> factsOf(platform::HeldForReading& held) {
    auto md5 = digest::HeldDigestHex(held);
    if (!md5) return platform::Result<FileFacts>::failure(md5.error());
    return FileFacts{held.size(), std::move(*md5)};
}

platform::Result<FileFacts> heldFactsOf(platform::FileSystem& files, const std::wstring& path) {
    auto held = files.holdForReading(path);
    if (!held) return platform::Result<FileFacts>::failure(held.error());
    return factsOf(**held);
}

struct ManifestEntry {
    std::wstring name;
    // nullopt: the game file was absent when the backup was taken.
    std::optional<FileFacts> facts;
};

constexpr std::string_view kAbsentTag = "absent";

// One line a file, all five in backup order: "<md5> <size> <name>", or
// "absent <name>" for a file the installation did not have.
std::vector<std::uint8_t> manifestBytes(const std::vector<ManifestEntry>& entries) {
    std::string text;
    for (const ManifestEntry& e : entries) {
        if (e.facts) {
            text += e.facts->md5 + " " + std::to_string(e.facts->size) + " ";
        } else {
            text += std::string(kAbsentTag) + " ";
        }
        for (wchar_t c : e.name) text += static_cast<char>(c);  // the names are ASCII
        text += "\r\n";
    }
    return {text.begin(), text.end()};
}

std::optional<std::wstring> knownFileName(std::string_view name) {
    for (std::wstring_view file : kBackupFiles) {
        if (name.size() == file.size() && std::equal(name.begin(), name.end(), file.begin()))
            return std::wstring(file);
    }
    return std::nullopt;
}

std::optional<ManifestEntry> parseManifestLine(std::string_view line) {
    const auto first = line.find(' ');
    if (first == std::string_view::npos) return std::nullopt;
    ManifestEntry entry;
    std::string_view name;
    if (line.substr(0, first) == kAbsentTag) {
        name = line.substr(first + 1);
    } else {
        const auto second = line.find(' ', first + 1);
        if (second == std::string_view::npos || first != 32) return std::nullopt;
        FileFacts facts;
        facts.md5 = std::string(line.substr(0, first));
        const std::string_view size = line.substr(first + 1, second - first - 1);
        if (size.empty() ||
            std::from_chars(size.data(), size.data() + size.size(), facts.size).ptr !=
                size.data() + size.size()) {
            return std::nullopt;
        }
        entry.facts = std::move(facts);
        name = line.substr(second + 1);
    }
    auto known = knownFileName(name);
    if (!known) return std::nullopt;
    entry.name = std::move(*known);
    return entry;
}

// nullopt for a list that is empty, has a line that does not read, or names a
// file twice: such a list says nothing about the backup.
std::optional<std::vector<ManifestEntry>> parseManifest(std::span<const std::uint8_t> bytes) {
    std::vector<ManifestEntry> entries;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.empty()) return std::nullopt;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        if (end == std::string_view::npos) return std::nullopt;
        auto entry = parseManifestLine(text.substr(0, end));
        text.remove_prefix(end + 2);
        if (!entry) return std::nullopt;
        for (const ManifestEntry& earlier : entries) {
            if (earlier.name == entry->name) return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

BackupOutcome incomplete(std::wstring_view fileName, ErrorCode code) {
    BackupOutcome outcome;
    outcome.result = BackupResult::BackupIncomplete;
    outcome.replace.failure = ReplaceFailure::Other;
    outcome.replace.fileName = fileName;
    outcome.replace.code = code;
    return outcome;
}

// Copies the files found in the game folder and writes the list of their
// sizes and digests, all under temporary names and flushed, each copy
// compared with its source; then renames the list into place, which is the
// commit, then the copies. Every write opens with fail-if-exists. Killed
// before the commit, the temporaries are removed by the next start and the
// backup is taken again; after it, the next start finishes the renames.
// written: every temporary this attempt wrote (or began to write), emptied
// by the commit.
BackupOutcome copyAndCommit(platform::FileSystem& files, const std::wstring& gameDir,
                            const std::wstring& backupDir, std::vector<std::wstring>& written) {
    std::vector<ManifestEntry> entries;
    std::vector<std::wstring_view> copied;
    for (std::wstring_view name : kBackupFiles) {
        const std::wstring source = inFolder(gameDir, name);
        const std::wstring copy = pending(backupDir, name);
        if (!files.fileExists(source)) {
            if (name == game_paths::kGameExe) return incomplete(name, error::kFileNotFound);
            entries.push_back(ManifestEntry{std::wstring(name), std::nullopt});
            continue;
        }
        // A leftover the start could not remove (a link) is no copy of ours.
        if (nameTaken(files, copy)) return incomplete(name, error::kFileExists);
        written.push_back(copy);
        // Held from before the copy to its digest, so that the digest is of
        // what was copied; each side read once.
        auto held = files.holdForReading(source);
        if (!held) return incomplete(name, held.error());
        if (ErrorCode code = files.copyFile(source, copy, false, true); code != error::kSuccess)
            return incomplete(name, code);
        auto sourceFacts = factsOf(**held);
        auto copyFacts = heldFactsOf(files, copy);
        if (!sourceFacts) return incomplete(name, sourceFacts.error());
        if (!copyFacts) return incomplete(name, copyFacts.error());
        if (*sourceFacts != *copyFacts) {
            BackupOutcome outcome = incomplete(name, error::kWriteFault);
            outcome.replace.failure = ReplaceFailure::WrittenFileDiffered;
            return outcome;
        }
        entries.push_back(ManifestEntry{std::wstring(name), *copyFacts});
        copied.push_back(name);
    }

    const std::wstring list = pending(backupDir, kManifestName);
    if (nameTaken(files, list)) return incomplete(kManifestName, error::kFileExists);
    written.push_back(list);
    if (ErrorCode code = files.writeNewFile(list, manifestBytes(entries));
        code != error::kSuccess) {
        return incomplete(kManifestName, code);
    }
    if (ErrorCode code = files.moveFile(list, inFolder(backupDir, kManifestName));
        code != error::kSuccess) {
        return incomplete(kManifestName, code);
    }
    // Taken: nothing written is taken back from here on. A copy that cannot
    // be renamed now is renamed by the next start.
    written.clear();
    for (std::wstring_view name : copied)
        files.moveFile(pending(backupDir, name), inFolder(backupDir, name));

    BackupOutcome outcome;
    outcome.result = BackupResult::BackupTaken;
    return outcome;
}

// 备份 as a link, or reached through one: nothing there is this program's.
// (A volume mounted there is no link: its names are still the folder's own.)
bool backupIsLink(platform::FileSystem& files, const std::wstring& backupDir) {
    return files.checkOwnName(backupDir) == error::kLinkRefused;
}

BackupOutcome linkedBackup(BackupResult result) {
    BackupOutcome outcome;
    outcome.result = result;
    outcome.replace = ReplaceOutcome{ReplaceFailure::BackupLink, L"备份", error::kLinkRefused};
    return outcome;
}

BackupOutcome takeBackupLocked(platform::FileSystem& files, const std::wstring& gameDir,
                               const std::wstring& backupDir) {
    // Refused before a byte is copied: such a copy would only fail at the end.
    if (ReplaceOutcome tooLarge = tooLargeGameFile(files, gameDir); !tooLarge.ok()) {
        BackupOutcome outcome;
        outcome.result = BackupResult::BackupIncomplete;
        outcome.replace = std::move(tooLarge);
        return outcome;
    }
    if (ErrorCode code = files.createDirectoryPath(backupDir); code != error::kSuccess)
        return incomplete(L"", code);
    std::vector<std::wstring> written;
    BackupOutcome outcome = copyAndCommit(files, gameDir, backupDir, written);
    // Before the commit the copies are no backup: a failed attempt takes back
    // what it wrote (on a full disk, the room too).
    for (const std::wstring& path : written) {
        if (files.checkOwnName(path) == error::kSuccess) deleteLeftover(files, path);
    }
    return outcome;
}

BackupOutcome restoreFailed(ReplaceFailure failure, std::wstring fileName, ErrorCode code) {
    BackupOutcome outcome;
    outcome.result = BackupResult::RestoreFailed;
    outcome.replace = ReplaceOutcome{failure, std::move(fileName), code};
    return outcome;
}

BackupOutcome unreadableCopy(std::wstring_view name, ErrorCode code) {
    if (error::isInUse(code))
        return restoreFailed(ReplaceFailure::BackupInUse, std::wstring(name), code);
    if (code == error::kFileNotFound || code == error::kPathNotFound)
        return restoreFailed(ReplaceFailure::BackupCopyMissing, std::wstring(name), code);
    return restoreFailed(ReplaceFailure::Other, inFolder(kBackupFolder, name), code);
}

// The copies to put back and the game files the backup holds none of.
struct CheckedCopies {
    struct Copy {
        std::wstring name;
        std::string md5;  // what the file put back from it must read back as
    };
    std::vector<Copy> copies;
    std::vector<std::wstring> leftAsTheyAre;
};

BackupOutcome listDamaged() {
    return restoreFailed(ReplaceFailure::BackupListDamaged, std::wstring(kManifestName),
                         error::kSuccess);
}

// The payload digest of a game file (as the backup names it) at one level.
std::string_view payloadDigest(const VersionEntry& level, std::wstring_view backupName) {
    for (std::size_t i = 0; i < kBackupFiles.size(); ++i) {
        if (kBackupFiles[i] == backupName)
            return level.payloadDigests[static_cast<std::size_t>(backupOrder()[i] - 1)];
    }
    return {};
}

// All five copies there, each the same level's payload: the tool could put
// that set back itself, so it needs no list to be trusted.
bool isOneLevelsFiveFiles(const std::vector<CheckedCopies::Copy>& copies,
                          VersionCatalogue catalogue) {
    if (copies.size() != kBackupFiles.size()) return false;
    for (const VersionEntry& level : catalogue) {
        bool all = true;
        for (const CheckedCopies::Copy& copy : copies) {
            const std::string_view digest = payloadDigest(level, copy.name);
            all = all && !digest.empty() && digest == copy.md5;
        }
        if (all) return true;
    }
    return false;
}

// The copies to put back. A list naming all five files is all or nothing:
// every copy must match its line. A list of fewer (or none) leaves the
// backup unchecked: the copies it lists must still match, and the rest is
// restored as it is only when all five are one level's files, or when the
// user agreed.
std::variant<CheckedCopies, BackupOutcome> checkedCopies(platform::FileSystem& files,
                                                         const std::wstring& backupDir,
                                                         const BackupOptions& options) {
    const std::wstring manifest = inFolder(backupDir, kManifestName);
    if (files.directoryExists(manifest)) return listDamaged();

    std::vector<ManifestEntry> entries;
    if (files.fileExists(manifest)) {
        auto listed = files.mapReadOnly(manifest);
        if (!listed) {
            if (error::isInUse(listed.error()))
                return restoreFailed(ReplaceFailure::BackupInUse, std::wstring(kManifestName),
                                     listed.error());
            return listDamaged();
        }
        auto parsed = parseManifest((*listed)->bytes());
        if (!parsed) return listDamaged();
        entries = std::move(*parsed);
    }
    const bool wholeList = entries.size() == kBackupFiles.size();

    CheckedCopies checked;
    for (std::wstring_view name : kBackupFiles) {
        const auto listed = std::find_if(entries.begin(), entries.end(),
                                         [&](const ManifestEntry& e) { return e.name == name; });
        const std::wstring copy = inFolder(backupDir, name);
        if (listed != entries.end() && !listed->facts) {
            checked.leftAsTheyAre.emplace_back(name);
            continue;
        }
        if (listed == entries.end() && !files.fileExists(copy)) {
            // Every backup holds the executable's copy: without it, it is damaged.
            if (name == game_paths::kGameExe)
                return restoreFailed(ReplaceFailure::BackupCopyMissing, std::wstring(name),
                                     error::kFileNotFound);
            checked.leftAsTheyAre.emplace_back(name);
            continue;
        }
        auto facts = factsOf(files, copy);
        if (!facts) return unreadableCopy(name, facts.error());
        if (listed != entries.end() && *facts != *listed->facts)
            return restoreFailed(ReplaceFailure::BackupDamaged, std::wstring(name),
                                 error::kSuccess);
        checked.copies.push_back(CheckedCopies::Copy{std::wstring(name), facts->md5});
    }
    if (!wholeList && !options.restoreUnchecked &&
        !isOneLevelsFiveFiles(checked.copies, options.catalogue)) {
        BackupOutcome outcome;
        outcome.result = BackupResult::RestoreUnchecked;
        return outcome;
    }
    return checked;
}

// Puts back every file the backup holds, all or nothing; a file the backup
// lacks is left as it is.
BackupOutcome restoreBackupLocked(platform::FileSystem& files, const std::wstring& gameDir,
                                  const std::wstring& backupDir, const BackupOptions& options) {
    auto checked = checkedCopies(files, backupDir, options);
    if (auto* refusal = std::get_if<BackupOutcome>(&checked)) return *refusal;
    const CheckedCopies& copies = std::get<CheckedCopies>(checked);

    // The restore may replace only some of the files, so what an interrupted
    // earlier run left behind is put right for the whole set first.
    recoverGameFolderLocked(files, GameState{gameDir, true});

    std::wstring heldCopy;  // a backup copy another program holds
    std::vector<ReplacementItem> items;
    for (const CheckedCopies::Copy& checkedCopy : copies.copies) {
        // Each file put back must read back as its checked backup copy.
        items.push_back(ReplacementItem{
            checkedCopy.name,
            [&files, &heldCopy, name = checkedCopy.name,
             copy = inFolder(backupDir, checkedCopy.name)](const std::wstring& tempPath) {
                const ErrorCode code = files.copyFile(copy, tempPath, false, true);
                if (error::isInUse(code)) heldCopy = name;
                return code;
            },
            checkedCopy.md5});
    }

    BackupOutcome outcome;
    outcome.replace = replaceFilesAllOrNothing(files, gameDir, items);
    // The temporary is this restore's own: a sharing refusal there is the copy's.
    if (!heldCopy.empty() && outcome.replace.failure == ReplaceFailure::FileInUse &&
        outcome.replace.fileName == heldCopy) {
        outcome.replace.failure = ReplaceFailure::BackupInUse;
    }
    outcome.result = outcome.replace.ok() ? BackupResult::Restored : BackupResult::RestoreFailed;
    if (outcome.replace.ok()) outcome.leftAsTheyAre = copies.leftAsTheyAre;
    return outcome;
}

}  // namespace

void finishBackupCommit(platform::FileSystem& files, const GameState& state) {
    const std::wstring backupDir = state.GameDir + kBackupFolder;
    if (!files.directoryExists(backupDir) || backupIsLink(files, backupDir)) return;
    const auto own = [&](const std::wstring& path) {
        return files.fileExists(path) && files.checkOwnName(path) == error::kSuccess;
    };
    if (nameTaken(files, inFolder(backupDir, kManifestName))) {
        // Committed: the copies still under their temporary names go into place.
        for (std::wstring_view name : kBackupFiles) {
            const std::wstring copy = pending(backupDir, name);
            const std::wstring target = inFolder(backupDir, name);
            if (own(copy) && !nameTaken(files, target)) files.moveFile(copy, target);
        }
        return;
    }
    // A backup of an older version: nothing there is touched.
    if (holdsABackup(files, backupDir)) return;
    for (std::wstring_view name : kBackupFiles) {
        if (own(pending(backupDir, name))) deleteLeftover(files, pending(backupDir, name));
    }
    if (own(pending(backupDir, kManifestName)))
        deleteLeftover(files, pending(backupDir, kManifestName));
}

bool backupTaken(platform::FileSystem& files, const GameState& state) {
    // A backup seen through a linked 备份 is no backup of this folder's.
    if (backupIsLink(files, state.GameDir + kBackupFolder)) return false;
    return holdsABackup(files, state.GameDir + kBackupFolder);
}

std::optional<ReplaceOutcome> backupDamage(platform::FileSystem& files, const GameState& state) {
    if (!backupTaken(files, state)) return std::nullopt;
    const std::wstring backupDir = state.GameDir + kBackupFolder;
    const auto missing = [](std::wstring_view name) {
        return ReplaceOutcome{ReplaceFailure::BackupCopyMissing, std::wstring(name),
                              error::kFileNotFound};
    };
    if (!files.fileExists(inFolder(backupDir, game_paths::kGameExe)))
        return missing(game_paths::kGameExe);
    const std::wstring manifest = inFolder(backupDir, kManifestName);
    if (!nameTaken(files, manifest)) return std::nullopt;
    const ReplaceOutcome listDamaged{ReplaceFailure::BackupListDamaged, std::wstring(kManifestName),
                                     error::kSuccess};
    auto listed = files.mapReadOnly(manifest);
    if (!listed) return listDamaged;
    const auto entries = parseManifest((*listed)->bytes());
    if (!entries) return listDamaged;
    for (const ManifestEntry& entry : *entries) {
        if (entry.facts && !files.fileExists(inFolder(backupDir, entry.name)))
            return missing(entry.name);
    }
    return std::nullopt;
}

BackupOutcome planRestore(platform::FileSystem& files, const GameState& state,
                          const BackupOptions& options, std::vector<std::wstring>& toReplace) {
    toReplace.clear();
    if (!files.directoryExists(state.GameDir) || !backupTaken(files, state)) return {};
    if (files.folderLockHeld(state.GameDir))
        return restoreFailed(ReplaceFailure::FolderBusy, L"", error::kSharingViolation);
    auto checked = checkedCopies(files, state.GameDir + kBackupFolder, options);
    if (auto* refusal = std::get_if<BackupOutcome>(&checked)) return *refusal;
    for (const CheckedCopies::Copy& copy : std::get<CheckedCopies>(checked).copies) {
        const std::wstring target = inFolder(state.GameDir, copy.name);
        toReplace.push_back(copy.name);
        // As the restore itself checks every file it puts back.
        if (const ErrorCode code = files.checkNotInUse(target); code != error::kSuccess) {
            toReplace.clear();
            return restoreFailed(error::isInUse(code)           ? ReplaceFailure::FileInUse
                                 : code == error::kAccessDenied ? ReplaceFailure::AccessDenied
                                                                : ReplaceFailure::Other,
                                 copy.name, code);
        }
    }
    BackupOutcome outcome;
    outcome.result = BackupResult::Restored;
    return outcome;
}

namespace {

// Runs work(backupDir) under the game folder's lock, once a backup cut off by
// a kill is finished; refused (another copy holds the folder, 备份 is a link)
// as the given result. Nothing at all without the game folder.
template <typename Work>
BackupOutcome underGameFolderLock(platform::FileSystem& files, const GameState& state,
                                  LockWait wait, BackupResult refused, Work work) {
    if (!files.directoryExists(state.GameDir)) return {};

    const LockedFolder locked = lockGameFolder(files, state.GameDir, wait);
    if (!locked.held()) {
        BackupOutcome outcome;
        outcome.result = refused;
        outcome.replace = locked.refusal;
        return outcome;
    }

    const std::wstring backupDir = state.GameDir + kBackupFolder;
    if (backupIsLink(files, backupDir)) return linkedBackup(refused);
    finishBackupCommit(files, state);
    return work(backupDir);
}

}  // namespace

BackupOutcome takeBackup(platform::FileSystem& files, const GameState& state,
                         const BackupOptions& options) {
    return underGameFolderLock(files, state, options.wait, BackupResult::BackupIncomplete,
                               [&](const std::wstring& backupDir) {
                                   if (!backupTaken(files, state))
                                       return takeBackupLocked(files, state.GameDir, backupDir);
                                   // A backup taken is never written to again, whatever went
                                   // missing from it since: a damaged one is said as a backup that
                                   // cannot be taken.
                                   BackupOutcome outcome;
                                   if (auto damage = backupDamage(files, state)) {
                                       outcome.result = BackupResult::BackupIncomplete;
                                       outcome.replace = *damage;
                                   }
                                   return outcome;
                               });
}

BackupOutcome restoreBackup(platform::FileSystem& files, const GameState& state,
                            const BackupOptions& options) {
    return underGameFolderLock(files, state, options.wait, BackupResult::RestoreFailed,
                               [&](const std::wstring& backupDir) {
                                   if (!backupTaken(files, state)) return BackupOutcome{};
                                   return restoreBackupLocked(files, state.GameDir, backupDir,
                                                              options);
                               });
}

}  // namespace korvelle::switching

#include "switching/backup.h"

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
// Sizes and digests of the copies, written before the marker appears.
constexpr std::wstring_view kManifestName = L"Korvelle.md5";
// The marker is copied here first and renamed only once verified.
constexpr std::wstring_view kMarkerTempSuffix = L".korvelle-new";
// Windows' code for mapping an empty file.
constexpr ErrorCode kEmptyFile = 1006;

// In the table's backup order; the executable's copy is the marker of a
// complete backup.
constexpr std::array<std::wstring_view, kGameFileCount> kBackupFiles = [] {
    std::array<std::wstring_view, kGameFileCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = gameFile(backupOrder()[i]).backupName;
    return names;
}();

std::wstring inFolder(const std::wstring& folder, std::wstring_view name) {
    return folder + std::wstring(name);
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
    } else if (mapped.error() != kEmptyFile) {
        return platform::Result<FileFacts>::failure(mapped.error());
    }
    digest::TDigest result{};
    digest::DigestFinal(context, result);
    facts.md5 = digest::DigestHex(result);
    return facts;
}

struct ManifestEntry {
    std::wstring name;
    FileFacts facts;
};

// One line a file: "<md5> <size> <name>".
std::vector<std::uint8_t> manifestBytes(const std::vector<ManifestEntry>& entries) {
    std::string text;
    for (const ManifestEntry& e : entries) {
        text += e.facts.md5 + " " + std::to_string(e.facts.size) + " ";
        for (wchar_t c : e.name) text += static_cast<char>(c);  // the names are ASCII
        text += "\r\n";
    }
    return {text.begin(), text.end()};
}

std::optional<std::vector<ManifestEntry>> parseManifest(std::span<const std::uint8_t> bytes) {
    std::vector<ManifestEntry> entries;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 2);
        const auto first = line.find(' ');
        const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second == std::string_view::npos || first != 32) return std::nullopt;
        ManifestEntry entry;
        entry.facts.md5 = std::string(line.substr(0, first));
        const std::string_view size = line.substr(first + 1, second - first - 1);
        if (std::from_chars(size.data(), size.data() + size.size(), entry.facts.size).ec !=
            std::errc{}) {
            return std::nullopt;
        }
        const std::string_view name = line.substr(second + 1);
        bool known = false;
        for (std::wstring_view file : kBackupFiles) {
            if (name.size() == file.size() && std::equal(name.begin(), name.end(), file.begin()))
                known = true;
        }
        if (!known) return std::nullopt;
        entry.name.assign(name.begin(), name.end());
        entries.push_back(std::move(entry));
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

// Copies the files found in the game folder, then writes the list of their
// sizes and digests, then makes the marker appear under its name by a rename.
// Each copy is compared with its source first, so an interrupted or failed
// backup is never taken for a complete one and the next start tries again.
BackupOutcome copyAndVerify(platform::FileSystem& files, const std::wstring& gameDir,
                            const std::wstring& backupDir, const std::wstring& markerTemp) {
    const std::wstring manifest = inFolder(backupDir, kManifestName);
    const std::wstring marker = inFolder(backupDir, game_paths::kGameExe);
    // What an interrupted attempt left must not pass for this one's.
    deleteLeftover(files, manifest);
    deleteLeftover(files, markerTemp);

    std::vector<ManifestEntry> entries;
    for (std::wstring_view name : kBackupFiles) {
        const bool isMarker = name == game_paths::kGameExe;
        const std::wstring source = inFolder(gameDir, name);
        const std::wstring copy = isMarker ? markerTemp : inFolder(backupDir, name);
        if (!files.fileExists(source)) {
            if (isMarker) return incomplete(name, error::kFileNotFound);
            // A leftover of an earlier attempt would put back a file this
            // installation no longer has.
            deleteLeftover(files, copy);
            continue;
        }
        makeWritable(files, copy);
        if (ErrorCode code = files.copyFile(source, copy, true, true); code != error::kSuccess) {
            return incomplete(name, code);
        }
        auto sourceFacts = factsOf(files, source);
        auto copyFacts = factsOf(files, copy);
        if (!sourceFacts) return incomplete(name, sourceFacts.error());
        if (!copyFacts) return incomplete(name, copyFacts.error());
        if (*sourceFacts != *copyFacts) {
            BackupOutcome outcome = incomplete(name, error::kWriteFault);
            outcome.replace.failure = ReplaceFailure::WrittenFileDiffered;
            return outcome;
        }
        entries.push_back(ManifestEntry{std::wstring(name), *copyFacts});
    }

    if (ErrorCode code = files.writeNewFile(manifest, manifestBytes(entries));
        code != error::kSuccess) {
        deleteLeftover(files, manifest);
        return incomplete(kManifestName, code);
    }
    if (ErrorCode code = files.moveFile(markerTemp, marker); code != error::kSuccess)
        return incomplete(game_paths::kGameExe, code);

    BackupOutcome outcome;
    outcome.result = BackupResult::BackupTaken;
    return outcome;
}

BackupOutcome takeBackup(platform::FileSystem& files, const std::wstring& gameDir,
                         const std::wstring& backupDir) {
    if (ErrorCode code = files.createDirectoryPath(backupDir); code != error::kSuccess)
        return incomplete(L"", code);
    const std::wstring markerTemp =
        inFolder(backupDir, game_paths::kGameExe) + std::wstring(kMarkerTempSuffix);
    BackupOutcome outcome = copyAndVerify(files, gameDir, backupDir, markerTemp);
    // A failed attempt leaves no copy of the marker behind, verified or not.
    if (outcome.result != BackupResult::BackupTaken) deleteLeftover(files, markerTemp);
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
        return restoreFailed(ReplaceFailure::BackupDamaged, std::wstring(name), code);
    return restoreFailed(ReplaceFailure::Other, inFolder(kBackupFolder, name), code);
}

bool isKnownExecutable(const std::string& md5, VersionCatalogue catalogue) {
    for (const VersionEntry& entry : catalogue) {
        if (entry.digest == md5) return true;
    }
    return false;
}

struct CheckedCopy {
    std::wstring name;
    std::string md5;  // what the file put back from it must read back as
};

// The copies to put back, each checked against the list taken with the
// backup; a backup from before the list is checked by its executable alone,
// or not at all when the user agreed.
std::variant<std::vector<CheckedCopy>, BackupOutcome> checkedCopies(platform::FileSystem& files,
                                                                    const std::wstring& backupDir,
                                                                    const BackupOptions& options) {
    const std::wstring manifest = inFolder(backupDir, kManifestName);
    std::vector<CheckedCopy> names;
    if (!files.fileExists(manifest)) {
        auto marker = factsOf(files, inFolder(backupDir, game_paths::kGameExe));
        if (!marker) return unreadableCopy(game_paths::kGameExe, marker.error());
        if (!options.restoreUnchecked && !isKnownExecutable(marker->md5, options.catalogue)) {
            BackupOutcome outcome;
            outcome.result = BackupResult::RestoreUnchecked;
            return outcome;
        }
        for (std::wstring_view name : kBackupFiles) {
            const std::wstring copy = inFolder(backupDir, name);
            if (!files.fileExists(copy)) continue;
            auto facts = factsOf(files, copy);
            if (!facts) return unreadableCopy(name, facts.error());
            names.push_back(CheckedCopy{std::wstring(name), facts->md5});
        }
        return names;
    }

    auto listed = files.mapReadOnly(manifest);
    if (!listed) return unreadableCopy(kManifestName, listed.error());
    auto entries = parseManifest((*listed)->bytes());
    if (!entries)
        return restoreFailed(ReplaceFailure::BackupDamaged, std::wstring(kManifestName),
                             error::kSuccess);
    for (const ManifestEntry& entry : *entries) {
        auto facts = factsOf(files, inFolder(backupDir, entry.name));
        if (!facts) return unreadableCopy(entry.name, facts.error());
        if (*facts != entry.facts)
            return restoreFailed(ReplaceFailure::BackupDamaged, entry.name, error::kSuccess);
        names.push_back(CheckedCopy{entry.name, entry.facts.md5});
    }
    return names;
}

// Puts back every file the backup holds, all or nothing; a file the backup
// lacks is left as it is.
BackupOutcome restoreBackup(platform::FileSystem& files, const std::wstring& gameDir,
                            const std::wstring& backupDir, const BackupOptions& options) {
    auto checked = checkedCopies(files, backupDir, options);
    if (auto* refusal = std::get_if<BackupOutcome>(&checked)) return *refusal;
    const auto& copies = std::get<std::vector<CheckedCopy>>(checked);

    // The restore may replace only some of the files, so what an interrupted
    // earlier run left behind is put right for the whole set first.
    recoverGameFolderLocked(files, GameState{gameDir, true});

    std::wstring heldCopy;  // a backup copy another program holds
    std::vector<ReplacementItem> items;
    for (const CheckedCopy& checkedCopy : copies) {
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
    return outcome;
}

}  // namespace

bool hasCompleteBackup(platform::FileSystem& files, const GameState& state) {
    return files.fileExists(state.GameDir + kBackupFolder + std::wstring(game_paths::kGameExe));
}

BackupOutcome BackGame(platform::FileSystem& files, const GameState& state, bool makeBackup,
                       const BackupOptions& options) {
    if (!files.directoryExists(state.GameDir)) return {};

    const LockedFolder locked = lockGameFolder(files, state.GameDir);
    if (!locked.held()) {
        BackupOutcome outcome;
        outcome.result = makeBackup ? BackupResult::BackupIncomplete : BackupResult::RestoreFailed;
        outcome.replace = locked.refusal;
        return outcome;
    }

    const std::wstring backupDir = state.GameDir + kBackupFolder;
    const bool hasBackup = hasCompleteBackup(files, state);

    // A complete backup is never overwritten, nor one that cannot be checked;
    // a restore needs one.
    if (makeBackup && !hasBackup) return takeBackup(files, state.GameDir, backupDir);
    if (!makeBackup && hasBackup) return restoreBackup(files, state.GameDir, backupDir, options);
    return {};
}

}  // namespace korvelle::switching

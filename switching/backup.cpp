#include "switching/backup.h"

#include <array>
#include <string_view>
#include <vector>

#include "switching/conversion.h"
#include "switching/game_paths.h"
#include "switching/level_table.h"

namespace korvelle::switching {

namespace {

constexpr wchar_t kBackupFolder[] = L"备份\\";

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

BackupOutcome incomplete(std::wstring_view fileName, platform::ErrorCode code) {
    BackupOutcome outcome;
    outcome.result = BackupResult::BackupIncomplete;
    outcome.replace.failure = ReplaceFailure::Other;
    outcome.replace.fileName = fileName;
    outcome.replace.code = code;
    return outcome;
}

// Copies the files found in the game folder. The marker is written last and
// only after every other copy succeeded, so an interrupted or failed backup
// is never taken for a complete one and the next start tries again.
BackupOutcome takeBackup(platform::FileSystem& files, const std::wstring& gameDir,
                         const std::wstring& backupDir) {
    if (auto code = files.createDirectoryPath(backupDir); code != platform::error::kSuccess) {
        return incomplete(L"", code);
    }

    for (std::wstring_view name : kBackupFiles) {
        if (name == game_paths::kGameExe) continue;
        const std::wstring source = inFolder(gameDir, name);
        const std::wstring copy = inFolder(backupDir, name);
        if (!files.fileExists(source)) {
            // A leftover of an earlier attempt would put back a file this
            // installation no longer has.
            makeWritable(files, copy);
            files.deleteFile(copy);
            continue;
        }
        makeWritable(files, copy);
        if (auto code = files.copyFile(source, copy, true, true);
            code != platform::error::kSuccess) {
            return incomplete(name, code);
        }
    }

    const std::wstring exeSource = inFolder(gameDir, game_paths::kGameExe);
    const std::wstring marker = inFolder(backupDir, game_paths::kGameExe);
    if (!files.fileExists(exeSource))
        return incomplete(game_paths::kGameExe, platform::error::kFileNotFound);
    if (auto code = files.copyFile(exeSource, marker, true, true);
        code != platform::error::kSuccess) {
        // A partial copy would pass for the marker.
        makeWritable(files, marker);
        files.deleteFile(marker);
        return incomplete(game_paths::kGameExe, code);
    }

    BackupOutcome outcome;
    outcome.result = BackupResult::BackupTaken;
    return outcome;
}

// Puts back every file the backup holds, all or nothing; a file the backup
// lacks is left as it is.
BackupOutcome restoreBackup(platform::FileSystem& files, const std::wstring& gameDir,
                            const std::wstring& backupDir) {
    // The restore may replace only some of the files, so what an interrupted
    // earlier run left behind is put right for the whole set first.
    recoverGameFolder(files, GameState{gameDir, true});

    std::vector<ReplacementItem> items;
    for (std::wstring_view name : kBackupFiles) {
        std::wstring copy = inFolder(backupDir, name);
        if (!files.fileExists(copy)) continue;
        items.push_back(ReplacementItem{
            std::wstring(name), [&files, copy = std::move(copy)](const std::wstring& tempPath) {
                return files.copyFile(copy, tempPath, false, true);
            }});
    }

    BackupOutcome outcome;
    outcome.replace = replaceFilesAllOrNothing(files, gameDir, items);
    outcome.result = outcome.replace.ok() ? BackupResult::Restored : BackupResult::RestoreFailed;
    return outcome;
}

}  // namespace

BackupOutcome BackGame(platform::FileSystem& files, const GameState& state, bool makeBackup) {
    if (!files.directoryExists(state.GameDir)) return {};

    const std::wstring backupDir = state.GameDir + kBackupFolder;
    const bool hasBackup = files.fileExists(inFolder(backupDir, game_paths::kGameExe));

    // A complete backup is never overwritten; a restore needs one.
    if (makeBackup && !hasBackup) return takeBackup(files, state.GameDir, backupDir);
    if (!makeBackup && hasBackup) return restoreBackup(files, state.GameDir, backupDir);
    return {};
}

}  // namespace korvelle::switching

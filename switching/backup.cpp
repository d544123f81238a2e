#include "switching/backup.h"

#include <array>
#include <string_view>
#include <vector>

#include "switching/game_paths.h"

namespace korvelle::switching {

namespace {

constexpr wchar_t kBackupFolder[] = L"备份\\";

// The executable comes first: its copy is the marker of a complete backup.
constexpr std::array<std::wstring_view, 5> kBackupFiles{
    game_paths::kGameExe, L"BATTLE.SNP", L"Patch_rt.mpq", L"STANDARD.SNP", L"STORM.DLL",
};

std::wstring inFolder(const std::wstring& folder, std::wstring_view name) {
    return folder + std::wstring(name);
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
            files.deleteFile(copy);
            continue;
        }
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

std::wstring restoreFailureReason(const ReplaceOutcome& replace) {
    const std::wstring file = replace.fileName.empty() ? L"" : L"“" + replace.fileName + L"”";
    switch (replace.failure) {
        case ReplaceFailure::FileInUse:
            return L"游戏文件" + file +
                   L"正在被使用（游戏可能正在运行）。请先关闭游戏，然后再试一次。";
        case ReplaceFailure::AccessDenied:
            return L"没有权限写入游戏文件" + file +
                   L"。请检查游戏目录是否只读，或以管理员身份运行本工具。";
        case ReplaceFailure::DiskFull:
            return L"磁盘空间不足。请清理磁盘空间后再试一次。";
        default:
            return L"写入游戏文件" + file + L"时出错。";
    }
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

std::optional<std::wstring> restoreMessage(const BackupOutcome& outcome) {
    switch (outcome.result) {
        case BackupResult::Restored:
            return L"还原成功";
        case BackupResult::RestoreFailed:
            return L"还原没有进行，游戏文件没有任何改动。" + restoreFailureReason(outcome.replace);
        default:
            return std::nullopt;
    }
}

}  // namespace korvelle::switching

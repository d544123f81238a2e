#include "switching/written_file_guard.h"

#include <algorithm>
#include <cwctype>
#include <optional>

#include "switching/conversion.h"
#include "switching/folder_lock.h"
#include "switching/game_paths.h"
#include "switching/replacement_temporaries.h"

namespace korvelle::switching {
namespace {

using platform::FileIdentity;

const std::wstring kBackupFolder(game_paths::kBackupFolder);

bool sameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

bool isDriveRoot(const std::wstring& path) { return path.size() == 3 && path[1] == L':'; }

std::wstring withoutTrailingSeparators(std::wstring path) {
    while (path.size() > 1 && !isDriveRoot(path) && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

// "C:\a" for "C:\a\b", "C:\" for "C:\a"; a root has no parent (empty).
std::wstring parentOf(const std::wstring& path) {
    const auto cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos || cut + 1 == path.size()) return {};
    if (cut == 2 && path[1] == L':') return path.substr(0, 3);
    // "\\server" has no parent a file could be in.
    if (cut <= 1) return {};
    return path.substr(0, cut);
}

std::wstring leafOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// The names a game folder's guarded files go by, temporaries included.
std::vector<std::wstring> guardedNames() {
    std::vector<std::wstring> names{kLockFileName, kBackupFolder};
    for (const std::wstring& file : kConversionFileNames) {
        const auto paths = replacement::temporaryPaths(L"", file);
        names.insert(names.end(), {paths.target, paths.fresh, paths.old, paths.absent});
    }
    return names;
}

// What the name leads to; nothing for a name that leads nowhere.
std::optional<FileIdentity> identityOf(platform::FileSystem& files, const std::wstring& path) {
    if (path.empty()) return std::nullopt;
    auto found = files.fileIdentity(path);
    if (!found) return std::nullopt;
    return *found;
}

}  // namespace

bool isGuardedWriteTarget(platform::FileSystem& files, const std::wstring& given,
                          const std::vector<std::wstring>& gameFolders,
                          const std::wstring& ownProgram) {
    const auto identity = [&files](const std::wstring& path) { return identityOf(files, path); };
    const std::wstring target = withoutTrailingSeparators(given);
    const auto targetIdentity = identity(target);
    if (targetIdentity && targetIdentity == identity(ownProgram)) return true;
    const std::vector<std::wstring> names = guardedNames();
    const std::wstring leaf = leafOf(target);
    const auto parentIdentity = identity(parentOf(target));
    for (const std::wstring& givenFolder : gameFolders) {
        if (givenFolder.empty()) continue;
        std::wstring folder = withoutTrailingSeparators(givenFolder);
        if (folder.back() != L'\\') folder += L'\\';
        // By name in the folder itself, whatever exists yet.
        if (parentIdentity && parentIdentity == identity(folder)) {
            for (const std::wstring& name : names) {
                if (sameName(leaf, name)) return true;
            }
        }
        const std::wstring backup = folder + kBackupFolder;
        // An existing target that is a guarded file under another name: a
        // game file, a temporary, the lock, or any file in 备份.
        if (targetIdentity) {
            for (const std::wstring& name : names) {
                if (identity(folder + name) == targetIdentity) return true;
            }
            if (auto listed = files.listDirectory(backup)) {
                for (const platform::DirectoryEntry& entry : *listed) {
                    if (identity(backup + L"\\" + entry.name) == targetIdentity) return true;
                }
            }
        }
        // Anything in 备份, at any depth.
        const auto backupIdentity = identity(backup);
        if (!backupIdentity) continue;
        for (std::wstring above = parentOf(target); !above.empty(); above = parentOf(above)) {
            if (identity(above) == backupIdentity) return true;
        }
    }
    return false;
}

}  // namespace korvelle::switching

#include "app/result_file.h"

#include <algorithm>
#include <string_view>

#include "platform/win32/guarded_names.h"
#include "platform/win32/own_program.h"
#include "switching/conversion.h"
#include "switching/folder_lock.h"
#include "switching/game_paths.h"
#include "switching/replacement_temporaries.h"

namespace korvelle::app {
namespace {

namespace win32 = platform::win32;
using platform::ErrorCode;
namespace error = platform::error;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

const std::wstring kBackupFolder(switching::game_paths::kBackupFolder);

struct Identity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// What the name is, links followed: every spelling (8.3, trailing dots, a
// link) of one file gives the same identity.
std::optional<BY_HANDLE_FILE_INFORMATION> infoOf(const std::wstring& path) {
    win32::KernelHandle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.get(), &info)) return std::nullopt;
    return info;
}

std::optional<Identity> identityOf(const std::wstring& path) {
    const auto info = infoOf(path);
    if (!info) return std::nullopt;
    return identityOf(*info);
}

std::wstring withBackslash(std::wstring folder) {
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring parentOf(const std::wstring& path) {
    const auto cut = path.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

std::wstring leafOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// The names a game folder's guarded files go by, temporaries included.
std::vector<std::wstring> guardedNames() {
    std::vector<std::wstring> names{switching::kLockFileName, kBackupFolder};
    for (const std::wstring& file : switching::kConversionFileNames) {
        const auto paths = switching::replacement::temporaryPaths(L"", file);
        names.insert(names.end(), {paths.target, paths.fresh, paths.old, paths.absent});
    }
    return names;
}

bool isGuarded(const std::wstring& target, const std::vector<std::wstring>& gameFolders) {
    const auto targetIdentity = identityOf(target);
    if (targetIdentity && targetIdentity == identityOf(win32::ownProgramPath())) return true;
    const std::vector<std::wstring> names = guardedNames();
    const std::wstring leaf = leafOf(target);
    const auto parentIdentity = identityOf(parentOf(target));
    for (const std::wstring& given : gameFolders) {
        const std::wstring folder = withBackslash(given);
        // By name in the folder itself, whatever exists yet.
        if (parentIdentity && parentIdentity == identityOf(folder)) {
            for (const std::wstring& name : names) {
                if (win32::sameName(leaf, name)) return true;
            }
        }
        // By identity: an existing target that is a guarded file under another spelling.
        if (targetIdentity) {
            for (const std::wstring& name : names) {
                if (identityOf(folder + name) == targetIdentity) return true;
            }
            const std::wstring backup = folder + kBackupFolder + L"\\";
            for (const std::wstring& file : switching::kConversionFileNames) {
                if (identityOf(backup + file) == targetIdentity) return true;
            }
        }
        // Anything in 备份, at any depth.
        const auto backupIdentity = identityOf(folder + kBackupFolder);
        if (!backupIdentity) continue;
        for (std::wstring above = parentOf(target); !above.empty(); above = parentOf(above)) {
            if (identityOf(above) == backupIdentity) return true;
        }
    }
    return false;
}

// A file this program wrote as a result: a small JSON object with its keys.
bool isEarlierResult(const std::wstring& path) {
    win32::KernelHandle handle(
        ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle.get(), &size)) return false;
    if (size.QuadPart == 0) return true;
    constexpr LONGLONG kMostAResultHolds = 1 << 20;
    if (size.QuadPart > kMostAResultHolds) return false;
    // Its first key: "version" now, "command" before the version was added.
    char start[16] = {};
    DWORD read = 0;
    if (!::ReadFile(handle.get(), start, sizeof start, &read, nullptr)) return false;
    const std::string_view head(start, read);
    return head.rfind("{\"version\":", 0) == 0 || head.rfind("{\"command\":", 0) == 0;
}

ErrorCode writeAll(HANDLE handle, const std::string& bytes) {
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(handle)) {
        return ::GetLastError();
    }
    return error::kSuccess;
}

}  // namespace

ResultFileGuard checkResultFile(const std::wstring& path,
                                const std::vector<std::wstring>& gameFolders) {
    // "C:\x:y" names a stream of C:\x; only the drive's colon is allowed.
    if (path.find(L':', 2) != std::wstring::npos) return ResultFileGuard::StreamName;
    if (isGuarded(path, gameFolders)) return ResultFileGuard::GuardedFile;
    const auto info = infoOf(path);
    if (info && ((info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !isEarlierResult(path)))
        return ResultFileGuard::NotAResult;
    return ResultFileGuard::Allowed;
}

ResultFile::~ResultFile() {
    if (temporary_) win32::deleteByHandle(temporary_.get());
}

platform::ErrorCode ResultFile::open(const std::wstring& path) {
    path_ = path;
    temporaryPath_ = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L".korvelle-new";
    temporary_ =
        win32::KernelHandle(::CreateFileW(temporaryPath_.c_str(), GENERIC_WRITE | DELETE, 0,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!temporary_) return ::GetLastError();
    // The file the check allowed, as itself (a link is not followed here).
    win32::KernelHandle existing(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                               nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (existing && ::GetFileInformationByHandle(existing.get(), &info)) existing_ = info;
    return error::kSuccess;
}

platform::ErrorCode ResultFile::write(const std::string& bytes) {
    if (ErrorCode code = writeAll(temporary_.get(), bytes); code != error::kSuccess) return code;
    // The name is replaced, never what a link there points to.
    const ErrorCode renamed =
        win32::renameByHandle(temporary_.get(), win32::fullPathOf(path_), true);
    if (renamed == error::kSuccess) {
        temporary_.close();
        return error::kSuccess;
    }
    // In place, only into the file that was checked (or a new one), one name, no link.
    win32::KernelHandle target(::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                             OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!target) return ::GetLastError();
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(target.get(), &info)) return ::GetLastError();
    const bool same =
        existed ? existing_ && identityOf(info) == identityOf(*existing_) : !existing_.has_value();
    if (!same || info.nNumberOfLinks != 1 || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return renamed;
    if (!::SetEndOfFile(target.get())) return ::GetLastError();
    if (ErrorCode code = writeAll(target.get(), bytes); code != error::kSuccess) return code;
    return target.close() ? error::kSuccess : ::GetLastError();
}

}  // namespace korvelle::app

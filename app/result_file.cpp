/*
 * Vets a path for the command's result and then puts the bytes there. The order is
 * checkResultFile, open, write: open claims a temporary and records which file stands at the path,
 * and write renames the temporary over it or, failing that, writes in place. The fallback compares
 * the file it opens with that record, so a different file that has since taken the name is not
 * written.
 */
#include "app/result_file.h"

#include <algorithm>
#include <string_view>

#include "platform/win32/guarded_names.h"
#include "platform/win32/own_program.h"
#include "platform/win32/win32_file_system.h"
#include "switching/written_file_guard.h"

namespace korvelle::app {
namespace {

namespace win32 = platform::win32;
using platform::ErrorCode;
namespace error = platform::error;

// Sharing all three lets a probe open a file that another handle already holds for writing or
// deletion; with one left out, CreateFileW could fail with a sharing violation.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Tells files apart whatever path led to them. The index is only meaningful within its volume, so
// the serial number has to match too.
struct Identity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// What the name is, links followed.
std::optional<BY_HANDLE_FILE_INFORMATION> infoOf(const std::wstring& path) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory. Without it a folder
    // would yield nothing here and checkResultFile would take the name as free.
    win32::KernelHandle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.get(), &info)) return std::nullopt;
    return info;
}

// A file this program wrote as a result: a small JSON object with its keys.
bool isEarlierResult(const std::wstring& path) {
    win32::KernelHandle handle(
        ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle.get(), &size)) return false;
    // An empty file has nothing to lose, and it could not match either key below.
    if (size.QuadPart == 0) return true;
    constexpr LONGLONG kMostAResultHolds = 1 << 20;
    if (size.QuadPart > kMostAResultHolds) return false;
    // Its first key: "version" now, "command" before the version was added.
    char start[16] = {};
    DWORD read = 0;
    if (!::ReadFile(handle.get(), start, sizeof start, &read, nullptr)) return false;
    // The view is cut to the bytes read, as the buffer is not terminated. Both prefixes are 11
    // characters long, so 16 bytes suffice, and they must start at the first byte: a leading space
    // means no match.
    const std::string_view head(start, read);
    return head.rfind("{\"version\":", 0) == 0 || head.rfind("{\"command\":", 0) == 0;
}

// The flush comes before the return, so write() renames the temporary only after its data has been
// sent to the disk.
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
    platform::win32::Win32FileSystem files;
    if (switching::isGuardedWriteTarget(files, path, gameFolders, win32::ownProgramPath()))
        return ResultFileGuard::GuardedFile;
    const auto info = infoOf(path);
    // The attribute test comes first, so a directory is refused without isEarlierResult trying to
    // read it.
    if (info && ((info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !isEarlierResult(path)))
        return ResultFileGuard::NotAResult;
    return ResultFileGuard::Allowed;
}

ResultFile::~ResultFile() {
    // Deletes through the handle, so the file created by open() is meant even if its name has
    // changed hands.
    if (temporary_) win32::deleteByHandle(temporary_.get());
}

platform::ErrorCode ResultFile::open(const std::wstring& path) {
    path_ = path;
    // For out.json and process 1234 this gives out.json.1234.korvelle-new. The same folder keeps
    // the later rename on one volume.
    temporaryPath_ = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L".korvelle-new";
    // CREATE_NEW refuses a name already taken instead of overwriting it. DELETE access is needed
    // both to rename and to delete through this handle.
    temporary_ =
        win32::KernelHandle(::CreateFileW(temporaryPath_.c_str(), GENERIC_WRITE | DELETE, 0,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!temporary_) return ::GetLastError();
    // The file the check allowed, as itself (a link is not followed here).
    win32::KernelHandle existing(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                               nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // When nothing could be opened, existing_ stays empty and the fallback in write() accepts only
    // a file it creates itself.
    if (existing && ::GetFileInformationByHandle(existing.get(), &info)) existing_ = info;
    return error::kSuccess;
}

platform::ErrorCode ResultFile::write(const std::string& bytes) {
    if (ErrorCode code = writeAll(temporary_.get(), bytes); code != error::kSuccess) return code;
    // The name is replaced, never what a link there points to.
    const ErrorCode renamed =
        win32::renameByHandle(temporary_.get(), win32::fullPathOf(path_), true);
    if (renamed == error::kSuccess) {
        // The handle now stands for the finished result; if it were kept, the destructor would
        // delete that file.
        temporary_.close();
        return error::kSuccess;
    }
    // In place, only into the file that was checked (or a new one), one name, no link.
    win32::KernelHandle target(::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                             OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!target) return ::GetLastError();
    // OPEN_ALWAYS reports an existing file through the last error even on success, so it must be
    // read before another call replaces it.
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(target.get(), &info)) return ::GetLastError();
    const bool same =
        existed ? existing_ && identityOf(info) == identityOf(*existing_) : !existing_.has_value();
    // With a second hard link, writing in place would change the content under the other name as
    // well. A refusal returns the rename's error, which is why the fallback was tried.
    if (!same || info.nNumberOfLinks != 1 || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return renamed;
    // The file pointer is still at 0, so this empties the file and no tail of a longer earlier
    // result survives. It waits until the checks have passed.
    if (!::SetEndOfFile(target.get())) return ::GetLastError();
    if (ErrorCode code = writeAll(target.get(), bytes); code != error::kSuccess) return code;
    return target.close() ? error::kSuccess : ::GetLastError();
}

}  // namespace korvelle::app

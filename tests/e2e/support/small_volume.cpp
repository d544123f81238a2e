/*
 * Mounts a size-limited tmpfs on a folder by writing a shell script beside it, starting that
 * through the Unix /bin/sh and waiting for the exit status the script leaves in a file. The same
 * runner serves mount and umount, for the one-time probe as well as for the SmallVolume class. The
 * probe mounts a volume, tries a small and a large write, unmounts, and turns the result into a
 * reason to skip or into nothing. The helper files sit next to the folder, so a mount on top of it
 * does not hide them.
 */
#include "tests/e2e/support/small_volume.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

struct UnixOutcome {
    int status = -1;
    std::wstring errors;
};

// One shell command line on the Unix side ("$1" is the folder's Unix path), run to its
// end: its exit status lands in a file beside the folder, written only once it returned.
UnixOutcome runOnFolder(const std::wstring& folder, const std::wstring& unixFolder,
                        const std::string& command) {
    // The same three suffixes are appended to unixFolder for the shell's arguments below. Both
    // sides must agree on them, or the wait looks for a file that the script puts elsewhere.
    const std::wstring script = folder + L".volume.sh";
    const std::wstring status = folder + L".volume-status";
    const std::wstring errors = folder + L".volume-errors";
    // A status left by an earlier command on this folder would end the wait at once and pass for
    // the result of this one.
    DeleteFileW(status.c_str());
    // The script gets the status path as $2 and the errors path as $3. The echo has to follow the
    // command directly, since $? holds the status of the last command run. The errors are renamed
    // into place before the status, so once the status file shows, both files are complete.
    const std::string text = command +
                             " 2>\"$2.tmp-errors\"\n"
                             "echo $? >\"$2.tmp\"\n"
                             "mv \"$2.tmp-errors\" \"$3\"\n"
                             "mv \"$2.tmp\" \"$2\"\n";
    writeFileBytes(script, std::vector<unsigned char>(text.begin(), text.end()));
    startUnix(L"/bin/sh \"" + unixFolder + L".volume.sh\" \"" + unixFolder + L"\" \"" + unixFolder +
              L".volume-status\" \"" + unixFolder + L".volume-errors\"");
    waitUntil([&] { return fileExists(status); },
              L"the volume command on " + folder + L" to end (its exit status in " + status + L")",
              kEventTimeout);
    UnixOutcome outcome;
    const std::vector<unsigned char> statusBytes = readFileBytes(status);
    // The file holds what echo printed, for example "32" and a line feed; atoi stops at the line
    // feed and gives 32.
    outcome.status = std::atoi(std::string(statusBytes.begin(), statusBytes.end()).c_str());
    if (fileExists(errors)) {
        const std::vector<unsigned char> bytes = readFileBytes(errors);
        outcome.errors = toWide(std::string(bytes.begin(), bytes.end()));
    }
    // The callers set this text between parentheses in a longer message, so the line ends of the
    // command's output are taken off.
    while (!outcome.errors.empty() &&
           (outcome.errors.back() == L'\n' || outcome.errors.back() == L'\r'))
        outcome.errors.pop_back();
    DeleteFileW(status.c_str());
    DeleteFileW(errors.c_str());
    DeleteFileW(script.c_str());
    return outcome;
}

// The quoted $1 is left for the shell to fill in, so a folder with spaces stays one argument. 8192
// gives: mount -t tmpfs -o size=8192 korvelle-small "$1".
std::string mountCommand(std::uint32_t bytes) {
    return "mount -t tmpfs -o size=" + std::to_string(bytes) + " korvelle-small \"$1\"";
}

// Whether a file of that many bytes can be written in the folder; removed again.
bool fits(const std::wstring& folder, std::size_t bytes) {
    const std::wstring probe = folder + L"\\probe";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::vector<char> data(bytes, 'x');
    DWORD written = 0;
    // A full volume may show as a failed write, as a short count or only at the flush, so all
    // three have to succeed.
    const bool ok =
        WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
        written == data.size() && FlushFileBuffers(file);
    CloseHandle(file);
    DeleteFileW(probe.c_str());
    return ok;
}

std::optional<std::wstring> probeSmallVolumes() {
    const std::wstring folder = joinPath(scratchFolder(), L"volume-probe");
    std::filesystem::remove_all(std::filesystem::path(folder));
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring unixFolder = toWide(unixPathOf(folder));
    const UnixOutcome mounted = runOnFolder(folder, unixFolder, mountCommand(8192));
    if (mounted.status != 0) {
        RemoveDirectoryW(folder.c_str());
        return L"mounting a small tmpfs needs root: mount exited with " +
               std::to_wstring(mounted.status) + L" (" + mounted.errors + L")";
    }
    // The volume has 8192 bytes: 1000 must fit, which shows that it can be written at all, and
    // 65536 must not, which shows that the limit holds.
    const bool small = fits(folder, 1000) && !fits(folder, 64 * 1024);
    // Unmounted before the result is judged, so that either answer leaves a plain folder that
    // RemoveDirectoryW can take away.
    const UnixOutcome unmounted = runOnFolder(folder, unixFolder, "umount \"$1\"");
    if (unmounted.status != 0)
        fail(L"umount " + unixFolder + L" exited with " + std::to_wstring(unmounted.status) +
             L" (" + unmounted.errors + L")");
    RemoveDirectoryW(folder.c_str());
    if (!small) return L"a small tmpfs did not refuse a write larger than itself here";
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring> whySmallVolumesCannotBeMounted() {
    // A function-local static runs the probe on the first call and keeps its answer. If the probe
    // throws, the static stays uninitialised and the next call probes again.
    static const std::optional<std::wstring> why = probeSmallVolumes();
    return why;
}

SmallVolume::SmallVolume(const std::wstring& folder, std::uint32_t bytes) : folder_(folder) {
    CreateDirectoryW(folder_.c_str(), nullptr);
    unixPath_ = toWide(unixPathOf(folder_));
    const UnixOutcome mounted = runOnFolder(folder_, unixPath_, mountCommand(bytes));
    if (mounted.status != 0)
        fail(L"mount of a small tmpfs on " + unixPath_ + L" exited with " +
             std::to_wstring(mounted.status) + L" (" + mounted.errors + L")");
    // Set only after the mount succeeded. If the constructor throws before this, C++ does not run
    // the destructor, so no umount is tried.
    mounted_ = true;
}

SmallVolume::~SmallVolume() {
    try {
        unmount();
    } catch (...) {
        // A destructor cannot report; the harness unmounts what a test left mounted.
    }
}

void SmallVolume::unmount() {
    if (!mounted_) return;
    // Cleared before the command runs: when umount fails and throws, the destructor finds nothing
    // mounted and does not try a second time.
    mounted_ = false;
    const UnixOutcome unmounted = runOnFolder(folder_, unixPath_, "umount \"$1\"");
    if (unmounted.status != 0)
        fail(L"umount " + unixPath_ + L" exited with " + std::to_wstring(unmounted.status) + L" (" +
             unmounted.errors + L")");
}

}  // namespace korvelle::e2e

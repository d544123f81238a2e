/*
 * Makes the system refuse writes for a test: to a registry key through an empty DACL, to a folder
 * through the Linux immutable flag. It also makes and removes Unix links. Work on the Unix side
 * goes into a small shell script, started through Wine's start.exe, whose exit status comes back
 * in a file that is polled for. RefusedRegistryKey and ImmutableFolder both prove the refusal in
 * their constructor; lift undoes it, early if the test calls it and otherwise from the destructor.
 */
#include "tests/e2e/support/refusals.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

// Wine's own export: the Unix path of a Windows path, allocated on the process heap.
std::string unixPathOf(const std::wstring& windowsPath) {
    requireWineUnixSide(L"the Unix path of " + windowsPath);
    using GetUnixFileName = char*(CDECL*)(LPCWSTR);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto get = reinterpret_cast<GetUnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    // Only Wine's kernel32 has this export, so a failed lookup shows that the test is running on
    // real Windows.
    if (!get) fail(L"not running under Wine: no wine_get_unix_file_name");
    char* path = get(windowsPath.c_str());
    if (!path) fail(L"no Unix path for " + windowsPath);
    std::string result(path);
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

// Starts a Unix program through Wine's start.exe. Its /wait waits for Windows programs
// only: a Unix one may still be running when start.exe has ended.
void startUnix(const std::wstring& arguments) {
    requireWineUnixSide(L"start /unix " + arguments);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring start = std::wstring(system) + L"\\start.exe";
    std::wstring commandLine = L"start.exe /wait /unix " + arguments;
    // CreateProcessW may write into its command line, so it gets a writable copy with its own
    // terminator.
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(start.c_str(), mutableLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info)) {
        failWithLastError(L"CreateProcessW(" + commandLine + L")");
    }
    CloseHandle(info.hThread);
    const platform::win32::KernelHandle process(info.hProcess);
    // This covers only start.exe itself, and its exit code is not read. How the Unix program ended
    // is learned from the status file its script writes.
    if (WaitForSingleObject(process.get(), static_cast<DWORD>(kEventTimeout.count())) !=
        WAIT_OBJECT_0)
        fail(L"timed out after " + std::to_wstring(kEventTimeout.count()) +
             L" ms waiting for start.exe to start " + arguments);
}

namespace {

std::string readWhole(const std::wstring& path) {
    const std::vector<unsigned char> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

struct ChattrOutcome {
    int status = -1;
    std::wstring errors;  // chattr's standard error
};

// chattr with the flag ("+i", "-i") on the folder, run to its end: a small shell script
// leaves chattr's exit status in a file beside the folder, written only once chattr has
// returned, and that file is what is awaited.
ChattrOutcome runChattr(const std::wstring& flag, const std::wstring& folder,
                        const std::wstring& unixFolder) {
    // The files lie beside the folder, not in it: for C:\t\game the script is C:\t\game.chattr.sh.
    // Inside, none of them could be created or deleted while the folder is immutable.
    const std::wstring script = folder + L".chattr.sh";
    const std::wstring status = folder + L".chattr-status";
    const std::wstring errors = folder + L".chattr-errors";
    // A status file left from an earlier run would end the wait below before chattr had even
    // started.
    DeleteFileW(status.c_str());
    // The arguments are the flag, the folder, the status file and the error file. The echo must
    // directly follow chattr, as $? holds the status of the last command. The errors are moved
    // into place first and the status last, by renaming, so once the status file is seen both
    // files are complete.
    const std::string text =
        "chattr \"$1\" \"$2\" 2>\"$3.tmp-errors\"\n"
        "echo $? >\"$3.tmp\"\n"
        "mv \"$3.tmp-errors\" \"$4\"\n"
        "mv \"$3.tmp\" \"$3\"\n";
    writeFileBytes(script, std::vector<unsigned char>(text.begin(), text.end()));
    const std::wstring unixStatus = unixFolder + L".chattr-status";
    startUnix(L"/bin/sh \"" + unixFolder + L".chattr.sh\" " + flag + L" \"" + unixFolder +
              L"\" \"" + unixStatus + L"\" \"" + unixFolder + L".chattr-errors\"");
    waitUntil(
        [&] { return fileExists(status); },
        L"chattr " + flag + L" on " + folder + L" to end (its exit status in " + status + L")",
        kEventTimeout);
    ChattrOutcome outcome;
    // atoi stops at the newline that echo adds: "1\n" gives 1.
    outcome.status = std::atoi(readWhole(status).c_str());
    if (fileExists(errors)) outcome.errors = toWide(readWhole(errors));
    while (!outcome.errors.empty() &&
           (outcome.errors.back() == L'\n' || outcome.errors.back() == L'\r'))
        outcome.errors.pop_back();
    DeleteFileW(status.c_str());
    DeleteFileW(errors.c_str());
    DeleteFileW(script.c_str());
    return outcome;
}

// Whether a new file can be made in the folder; the probe is removed again.
DWORD createProbe(const std::wstring& folder) {
    // The answer is a Win32 error code, ERROR_SUCCESS when the file could be made. With CREATE_NEW
    // a probe file that is already there gives ERROR_FILE_EXISTS and does not pass for success.
    const std::wstring probe = folder + L"\\.korvelle-probe";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    DeleteFileW(probe.c_str());
    return ERROR_SUCCESS;
}

// chattr has returned, so the folder answers at once; the deadline only bounds a surprise.
DWORD probeUntil(const std::wstring& folder, DWORD wanted) {
    DWORD answer = createProbe(folder);
    pollUntil(
        [&] {
            answer = createProbe(folder);
            return answer == wanted;
        },
        kEventTimeout);
    // After a timeout this is the last answer seen, not an error of its own; callers compare it
    // with the one they wanted and can report it.
    return answer;
}

// Tries the whole cycle on a scratch folder: set the flag, probe, clear the flag. Nothing returned
// means that immutable folders work here; otherwise the text is the reason.
std::optional<std::wstring> probeImmutableFolders() {
    const std::wstring folder = joinPath(scratchFolder(), L"immutable-probe");
    std::filesystem::remove_all(std::filesystem::path(folder));
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring unixFolder = toWide(unixPathOf(folder));
    const ChattrOutcome made = runChattr(L"+i", folder, unixFolder);
    if (made.status != 0) {
        return L"making a folder immutable needs root with CAP_LINUX_IMMUTABLE: chattr +i "
               L"exited with " +
               std::to_wstring(made.status) + L" (" + made.errors + L")";
    }
    const DWORD answer = createProbe(folder);
    // The flag is cleared before the answer is judged, because the folder could not be removed
    // with it set. An answer other than access denied is only a reason to return, but a flag that
    // stays on fails the test.
    const ChattrOutcome lifted = runChattr(L"-i", folder, unixFolder);
    if (lifted.status != 0)
        fail(L"chattr -i on " + folder + L" exited with " + std::to_wstring(lifted.status) + L" (" +
             lifted.errors + L")");
    RemoveDirectoryW(folder.c_str());
    if (answer != ERROR_ACCESS_DENIED) {
        return L"chattr +i did not make a folder refuse new files here (the file system "
               L"may not support it); it answered " +
               std::to_wstring(answer);
    }
    return std::nullopt;
}

}  // namespace

RefusedRegistryKey::RefusedRegistryKey(const std::wstring& path) {
    HKEY key = nullptr;
    // This creates the key if it is missing. Rights are checked when a key is opened, so this
    // handle keeps WRITE_DAC after the DACL has been emptied, and lift can use it to put the old
    // one back.
    const LSTATUS created =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                        READ_CONTROL | WRITE_DAC | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) fail(L"cannot open " + path + L" to change its DACL");
    key_.reset(key);

    DWORD size = 0;
    // Called without a buffer to learn the size; its own result does not matter, since the second
    // call is checked.
    RegGetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, nullptr, &size);
    savedDacl_.assign(size, '\0');
    if (RegGetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, savedDacl_.data(), &size) !=
        ERROR_SUCCESS) {
        fail(L"cannot read the DACL of " + path);
    }

    // An empty DACL grants nothing to anyone (a null one would grant everything).
    ACL empty;
    if (!InitializeAcl(&empty, sizeof(empty), ACL_REVISION)) failWithLastError(L"InitializeAcl");
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    // The TRUE says that a DACL is present; with FALSE the empty list would be ignored. The
    // descriptor only points to the list, so both locals must live until RegSetKeySecurity has
    // run.
    SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE);
    if (RegSetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, &descriptor) != ERROR_SUCCESS)
        fail(L"cannot give " + path + L" an empty DACL");

    // A fresh open is needed for the proof, as the handle already held keeps the rights it was
    // given.
    HKEY probe = nullptr;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &probe);
    if (opened == ERROR_SUCCESS) RegCloseKey(probe);
    if (opened != ERROR_ACCESS_DENIED) fail(L"an empty DACL did not refuse writes to " + path);
}

RefusedRegistryKey::~RefusedRegistryKey() {
    try {
        lift();
    } catch (...) {
        // A destructor cannot report; the next test's set-up removes the key.
    }
}

void RefusedRegistryKey::lift() {
    if (lifted_) return;
    // Set before the attempt, so that after a failed lift the destructor does not try and fail a
    // second time.
    lifted_ = true;
    if (RegSetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, savedDacl_.data()) !=
        ERROR_SUCCESS) {
        fail(L"cannot put a registry key's DACL back");
    }
    key_.reset();
}

namespace {

// The Unix path of a name whose folder exists (the name itself need not).
std::wstring unixNameOf(const std::wstring& path) {
    // Only the folder part is converted, and the name is added after a slash. The path must
    // contain a backslash for the split to work.
    const auto cut = path.find_last_of(L'\\');
    return toWide(unixPathOf(path.substr(0, cut))) + L"/" + path.substr(cut + 1);
}

// Runs a shell script named after `beside`, with the given arguments (Unix paths,
// quoted) and waits for its exit status, which it leaves in a file.
int runShellScript(const std::wstring& beside, const std::string& body,
                   const std::wstring& arguments, const std::wstring& what) {
    const std::wstring script = beside + L".sh";
    const std::wstring status = beside + L".status";
    DeleteFileW(status.c_str());
    // The status path is taken from $1 and shifted away, so the body sees its own arguments from
    // $1 on. The body must end in a newline, and its last command is the one whose exit status is
    // returned.
    const std::string text = "STATUS=\"$1\"\nshift\n" + body +
                             "echo $? >\"$STATUS.tmp\"\n"
                             "mv \"$STATUS.tmp\" \"$STATUS\"\n";
    writeFileBytes(script, std::vector<unsigned char>(text.begin(), text.end()));
    startUnix(L"/bin/sh \"" + unixNameOf(script) + L"\" \"" + unixNameOf(status) + L"\" " +
              arguments);
    waitUntil([&] { return fileExists(status); }, what + L" (its exit status in " + status + L")",
              kEventTimeout);
    const int code = std::atoi(readWhole(status).c_str());
    DeleteFileW(status.c_str());
    DeleteFileW(script.c_str());
    return code;
}

}  // namespace

void makeUnixLink(const std::wstring& link, const std::wstring& target) {
    // The names need not exist yet: each folder's Unix path, then the name.
    const std::wstring unixLink = unixNameOf(link);
    const std::wstring unixTarget = unixNameOf(target);
    // ln takes the target first, then the link. The target itself may be missing, which gives a
    // dangling link, but ln fails when the link's name is already taken.
    const int code =
        runShellScript(link + L".ln", "ln -s \"$1\" \"$2\"\n",
                       L"\"" + unixTarget + L"\" \"" + unixLink + L"\"", L"ln -s to make " + link);
    if (code != 0)
        fail(L"ln -s " + unixTarget + L" " + unixLink + L" exited with " + std::to_wstring(code));
}

// Removes a link itself and leaves its target alone. With -f a name that is already gone counts as
// success.
void removeUnixName(const std::wstring& path) {
    const int code = runShellScript(path + L".rm", "rm -f \"$1\"\n",
                                    L"\"" + unixNameOf(path) + L"\"", L"rm -f " + path);
    if (code != 0) fail(L"rm -f " + path + L" exited with " + std::to_wstring(code));
}

std::optional<std::wstring> whyFoldersCannotBeImmutable() {
    // Probed once per process, since it takes two chattr runs; later calls return the same answer.
    // If the probe throws, nothing is stored and the next call probes again.
    static const std::optional<std::wstring> why = probeImmutableFolders();
    return why;
}

ImmutableFolder::ImmutableFolder(const std::wstring& folder)
    : folder_(folder), unixPath_(toWide(unixPathOf(folder))) {
    const ChattrOutcome made = runChattr(L"+i", folder_, unixPath_);
    if (made.status != 0) {
        // With chattr failed there is no flag to clear, so lift has nothing to do.
        lifted_ = true;
        fail(L"chattr +i on " + folder_ + L" exited with " + std::to_wstring(made.status) + L" (" +
             made.errors +
             L"); it needs root with CAP_LINUX_IMMUTABLE on a file system that supports it");
    }
    // An exit status of 0 is not taken as proof; the folder must really refuse a new file.
    const DWORD refused = probeUntil(folder_, ERROR_ACCESS_DENIED);
    if (refused != ERROR_ACCESS_DENIED) {
        // The destructor does not run for an object whose constructor threw, so the flag has to be
        // cleared here, before failing.
        lift();
        fail(L"chattr +i did not make " + folder_ +
             L" refuse new files with access denied within " +
             std::to_wstring(kEventTimeout.count()) + L" ms; the folder answered " +
             std::to_wstring(refused));
    }
}

ImmutableFolder::~ImmutableFolder() {
    try {
        lift();
    } catch (...) {
        // A destructor cannot report; the harness makes the scratch folders mutable again.
    }
}

void ImmutableFolder::lift() {
    if (lifted_) return;
    // One attempt only, as for the registry key: the destructor will not repeat a lift that
    // failed.
    lifted_ = true;
    const ChattrOutcome lifted = runChattr(L"-i", folder_, unixPath_);
    if (lifted.status != 0) {
        fail(L"chattr -i on " + folder_ + L" exited with " + std::to_wstring(lifted.status) +
             L" (" + lifted.errors + L")");
    }
    // Waits until the folder really takes files again, so that whatever the test does next in it
    // is not refused.
    if (probeUntil(folder_, ERROR_SUCCESS) != ERROR_SUCCESS)
        fail(L"chattr -i did not make " + folder_ + L" take new files again within " +
             std::to_wstring(kEventTimeout.count()) + L" ms");
}

}  // namespace korvelle::e2e

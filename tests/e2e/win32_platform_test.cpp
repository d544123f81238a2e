// The Win32 platform layer against the real system (Wine, or Windows through
// scripts/test-windows.cmd): file locks held by other processes, mapping, registry,
// starting programs, shortcuts.
//
// The test program doubles as its own helper process: started with
// "--helper=<action>" (or under the names Program.exe / Game.exe) it does that
// one thing before GoogleTest's main runs.

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "digest/md5.h"
#include "platform/error.h"
#include "platform/win32/error_text.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_elevation.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_payload_store.h"
#include "platform/win32/win32_registry.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/small_volume.h"
#include "tests/e2e/support/wait.h"
#include "tests/platform/contract/desktop_contract.h"
#include "tests/platform/contract/elevation_contract.h"
#include "tests/platform/contract/file_system_contract.h"
#include "tests/platform/contract/registry_contract.h"
#include "texts/script.h"
#include "texts/texts.h"

namespace {

using korvelle::platform::ErrorCode;
using korvelle::platform::RegistryAccess;
using korvelle::platform::win32::KernelHandle;
namespace error = korvelle::platform::error;
namespace contract = korvelle::platform::contract;

// ---------------------------------------------------------------------------
// Helper process side.

std::wstring ownPath() {
    // Room for the longest path Windows handles, so the name is not cut at MAX_PATH. The returned
    // length leaves out the terminator, and the string is built from that length.
    std::vector<wchar_t> buffer(32768);
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::wstring(buffer.data(), length);
}

// Cuts before the last backslash, so C:\t\Game.exe gives C:\t without a trailing one; callers add
// the backslash themselves. A path with no backslash comes back whole.
std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// The size is compared first, because the start of the tail is found by subtraction and would
// otherwise lie before the text. The comparison is ordinal and ignores case, so it does not vary
// with the user's language: C:\t\GAME.EXE ends with \Game.exe. The backslash in the callers' tails
// keeps a name such as MyGame.exe from matching.
bool endsWithNoCase(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() &&
           CompareStringOrdinal(text.c_str() + text.size() - tail.size(),
                                static_cast<int>(tail.size()), tail.c_str(),
                                static_cast<int>(tail.size()), TRUE) == CSTR_EQUAL;
}

// Written under another name and renamed into place: a reader that sees the
// marker finds it whole and closed.
void writeText(const std::wstring& path, const std::wstring& text) {
    // The text goes out as raw UTF-16 with neither byte order mark nor terminator. A reader gets
    // the length from the file size: 8 bytes are 4 characters.
    const std::wstring part = path + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // There is no channel to report a failure on; the marker simply does not appear, and the test
    // waiting for it notices.
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written,
              nullptr);
    // Closed before the rename: the file was opened without any sharing, so it could not be moved
    // while this handle is open.
    CloseHandle(file);
    MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Actions:
//   --helper=sleep                         keep running (the image stays mapped)
//   --helper=hold <file> <share> <ready>   open <file> with that share mode, then sleep
//   --helper=load <module> <ready>         LoadLibraryW(<module>), then sleep
//   --helper=elevated <pipe> <code> <hex>  write the bytes to the pipe, exit with code
// Started as "Program.exe" it leaves "decoy-ran.txt" beside itself; as
// "Game.exe" it leaves "game-ran.txt" holding its working directory.
int runHelperIfAsked() {
    // The file name is looked at before the arguments, so a copy called Program.exe or Game.exe
    // leaves its marker and exits whatever it was started with. Such a copy cannot serve as one of
    // the --helper processes.
    const std::wstring self = ownPath();
    if (endsWithNoCase(self, L"\\Program.exe")) {
        writeText(folderOf(self) + L"\\decoy-ran.txt", L"ran");
        // Ends the process while static initialisation is still going on, so main and its tests do
        // not run in the copy.
        ExitProcess(0);
    }
    if (endsWithNoCase(self, L"\\Game.exe")) {
        wchar_t cwd[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, cwd);
        writeText(folderOf(self) + L"\\game-ran.txt", cwd);
        ExitProcess(0);
    }

    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // A start without arguments is a normal test run. Arguments that match no action, such as
    // GoogleTest's own options, also reach the final return and go on to main.
    if (argv == nullptr || argc < 2) return 0;
    const std::wstring action = argv[1];
    if (action == L"--helper=sleep") {
        Sleep(INFINITE);
    } else if (action == L"--helper=hold" && argc == 5) {
        // The share mode arrives as a decimal number: 0 shares nothing, 3 is read and write, 7
        // adds delete. The handle is deliberately kept open, and the system closes it when the
        // test terminates this process.
        HANDLE file = CreateFileW(argv[2], GENERIC_READ, std::wcstoul(argv[3], nullptr, 10),
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The early exits have their own codes: 2 for a file that cannot be opened, 3 for a module
        // that cannot be loaded, 4 for a pipe that cannot be opened.
        if (file == INVALID_HANDLE_VALUE) ExitProcess(2);
        // Written only once the file is open, so a test that sees the marker can count on the file
        // being held.
        writeText(argv[4], L"ready");
        Sleep(INFINITE);
    } else if (action == L"--helper=elevated" && argc == 5) {
        // As the elevated copy: what it has to say into the result pipe, then its exit code.
        const std::wstring hex = argv[4];
        // A lone "-" stands for no text: the pipe is then not even opened, and the process only
        // returns its exit code.
        if (hex != L"-") {
            std::string text;
            // Two hex digits make one byte: 4f4b gives the bytes 4F and 4B, "OK". The bound i + 1
            // < size leaves out a single digit at the end. Hex lets text with spaces, quotes or
            // non-ASCII bytes pass through a command line unchanged.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                text += static_cast<char>(std::wcstoul(hex.substr(i, 2).c_str(), nullptr, 16));
            HANDLE pipe =
                CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (pipe == INVALID_HANDLE_VALUE) ExitProcess(4);
            DWORD written = 0;
            WriteFile(pipe, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            CloseHandle(pipe);
        }
        ExitProcess(std::wcstoul(argv[3], nullptr, 10));
    } else if (action == L"--helper=load" && argc == 4) {
        // The module stays loaded as long as the process sleeps; the marker is written after the
        // load has succeeded, as in the hold action.
        if (LoadLibraryW(argv[2]) == nullptr) ExitProcess(3);
        writeText(argv[3], L"ready");
        Sleep(INFINITE);
    }
    return 0;
}

// Runs during static initialisation, before GoogleTest's main.
[[maybe_unused]] const int helperDispatch = runHelperIfAsked();

// ---------------------------------------------------------------------------
// Test side.

class ChildProcess {
public:
    // An empty object is a valid state, which start() returns after a failed launch: running() is
    // then false and stop() does nothing. An object that holds a process ends it when destroyed,
    // so a test that stops early leaves no helper behind.
    ChildProcess() = default;
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;
    ~ChildProcess() { stop(); }

    static ChildProcess start(const std::wstring& exe, const std::wstring& arguments) {
        std::wstring line = L"\"" + exe + L"\" " + arguments;
        // CreateProcessW may write into its command line, so it gets a modifiable, null-terminated
        // copy. The quotes around the executable keep a path with spaces as the first argument, so
        // the action is still argv[1] in the helper.
        std::vector<wchar_t> mutableLine(line.begin(), line.end());
        mutableLine.push_back(L'\0');
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        ChildProcess child;
        if (!CreateProcessW(exe.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info)) {
            // Records a failure without leaving the function, which has to return an object; the
            // caller sees a child that is not running.
            ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
            return child;
        }
        child.process_.reset(info.hProcess);
        // Only the process handle is needed later. This local owner closes the thread handle on
        // return, which does not touch the running thread.
        KernelHandle thread(info.hThread);
        return child;
    }

    bool running() const {
        // A wait of 0 ms only asks for the state: a process handle is signalled once the process
        // has ended, so a timeout means that it still runs.
        return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
    }

    void stop() {
        if (!process_) return;
        TerminateProcess(process_.get(), 0);
        // TerminateProcess returns before the process is gone. Without this wait, the caller could
        // go on while the files the helper held are still open or mapped.
        WaitForSingleObject(process_.get(),
                            static_cast<DWORD>(korvelle::e2e::kEventTimeout.count()));
        process_.reset();
    }

private:
    KernelHandle process_;
};

void writeBytes(const std::wstring& path, const std::string& content) {
    korvelle::e2e::writeFileBytes(path, std::vector<unsigned char>(content.begin(), content.end()));
}

std::string readBytes(const std::wstring& path) {
    const auto bytes = korvelle::e2e::readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Starts a helper that holds a file and waits until it says so.
ChildProcess startHelperAndWait(const std::wstring& arguments, const std::wstring& ready) {
    // The helper is this same executable, started with a --helper action that runHelperIfAsked
    // picks up.
    ChildProcess child = ChildProcess::start(ownPath(), arguments);
    // The wait also ends when the child has exited, so a helper that could not open its file is
    // reported at once by the check below instead of after the full timeout.
    korvelle::e2e::waitUntil([&] { return korvelle::e2e::fileExists(ready) || !child.running(); },
                             L"helper ready marker " + ready, korvelle::e2e::kStartTimeout);
    EXPECT_TRUE(child.running()) << "the helper process ended early";
    return child;
}

// ---------------------------------------------------------------------------
// The file system's contract (tests/platform/contract/) against this system:
// other processes hold the files.

bool underWine() {
    // Wine's ntdll exports this function and Windows' own does not. The module is loaded in every
    // Windows process, so GetModuleHandleW finds it without loading anything.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Runs the shared file system contract on real folders. Files under test live in one folder, the
// helpers' ready markers in a second and files beyond the tested folder in a third, so that a
// marker does not show up in the state a test compares. Files are held by separate helper
// processes, one per hold().
class Win32FileSystemFixture final : public contract::FileSystemFixture {
public:
    Win32FileSystemFixture()
        : folder_(korvelle::e2e::freshTestFolder(L"f")),
          markers_(korvelle::e2e::freshTestFolder(L"m")),
          outside_(korvelle::e2e::freshTestFolder(L"o")) {
        auto lock = files_.lockFolder(folder_);  // every change needs the folder's lock
        // A constructor cannot use ASSERT, which returns from the function, so a failed lock is
        // recorded here and the value is taken only when there is one.
        EXPECT_TRUE(lock.ok()) << lock.error();
        if (lock.ok()) lock_ = std::move(lock.value());
    }
    ~Win32FileSystemFixture() override {
        // The helpers end first, so none of them still has a file open when the attributes are
        // changed. Then the lock is given up, and the read-only attribute is lifted, since Windows
        // refuses to delete a file that has it.
        release();
        lock_.reset();
        // The call is to the member function: the loop variable of the same name comes into scope
        // only in the body.
        for (const auto& [name, state] : state()) {
            SetFileAttributesW((folder_ + L"\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }

    korvelle::platform::FileSystem& files() override { return files_; }
    const std::wstring& folder() const override { return folder_; }

    void putFile(const std::wstring& name, const std::string& bytes, std::uint32_t attrs,
                 bool runnable) override {
        const std::wstring path = folder_ + L"\\" + name;
        // A runnable file is a copy of this test program, and the given bytes are not used. That
        // is what lets hold() start it later with --helper=sleep.
        if (runnable) {
            EXPECT_TRUE(CopyFileW(ownPath().c_str(), path.c_str(), FALSE)) << GetLastError();
        } else {
            writeBytes(path, bytes);
        }
        // Set last: with the read-only attribute already on, the content could not be written.
        EXPECT_TRUE(SetFileAttributesW(path.c_str(), attrs)) << GetLastError();
    }

    void hold(const std::wstring& name, contract::Holder holder) override {
        const std::wstring path = folder_ + L"\\" + name;
        const std::wstring ready = markers_ + L"\\ready" + std::to_wstring(holders_.size());
        // Starts a helper that opens the file with the given share mode and returns once it does.
        // Share 3, for instance, lets others read and write the file but not delete or rename it.
        auto holdShared = [&](DWORD share) {
            holders_.push_back(startHelperAndWait(L"--helper=hold \"" + path + L"\" " +
                                                      std::to_wstring(share) + L" \"" + ready +
                                                      L"\"",
                                                  ready));
        };
        using contract::Holder;
        switch (holder) {
            case Holder::None:
            // Neither case starts a process, so nothing is added to holders_ and release() has
            // nothing to end for them.
            case Holder::MappedHere:
                break;
            case Holder::OpenShareReadWrite:
                holdShared(FILE_SHARE_READ | FILE_SHARE_WRITE);
                break;
            case Holder::OpenShareReadWriteDelete:
                holdShared(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
                break;
            case Holder::OpenExclusive:
                holdShared(0);
                break;
            case Holder::RunningImage: {
                // The file itself is started, so it must have been put there as runnable, and
                // under a name other than Program.exe or Game.exe, which would exit at once. No
                // marker is needed: the image is mapped by the time CreateProcessW returns.
                holders_.push_back(ChildProcess::start(path, L"--helper=sleep"));
                const ChildProcess& child = holders_.back();
                // After a failed start the child is empty and this times out with a failure,
                // instead of letting the test go on with a file that nobody holds.
                korvelle::e2e::waitUntil([&] { return child.running(); }, L"running copy");
                break;
            }
            case Holder::LoadedModule:
                // The helper maps the file as a module, so it is in use as an image rather than
                // through an open file handle.
                holders_.push_back(startHelperAndWait(
                    L"--helper=load \"" + path + L"\" \"" + ready + L"\"", ready));
                break;
        }
    }

    const std::wstring& outside() const override { return outside_; }
    void putFileOutside(const std::wstring& name, const std::string& bytes) override {
        writeBytes(outside_ + L"\\" + name, bytes);
    }
    contract::FolderState outsideState() override { return stateOf(outside_); }
    // A Unix symbolic link stands in for a Windows one.
    void putLink(const std::wstring& name, const std::wstring& target) override {
        korvelle::e2e::makeUnixLink(folder_ + L"\\" + name, target);
    }

    // Wine's Z: drive is the Unix root; the short name is Wine's own form of one.
    std::vector<std::wstring> otherSpellings(const std::wstring& path) override {
        // Collects other names of the same file, so a test can check that they are recognised as
        // one. The list may be empty, when the system offers no name that differs.
        std::vector<std::wstring> spellings;
        if (underWine()) {
            std::wstring unix = korvelle::e2e::toWide(korvelle::e2e::unixPathOf(path));
            std::replace(unix.begin(), unix.end(), L'/', L'\\');
            // A Unix path /home/t/f becomes Z:\home\t\f. It is added only if it differs from the
            // given path in more than case, as it does not when the test folder is already on Z:.
            // The length -1 stands for null-terminated strings.
            if (CompareStringOrdinal((L"Z:" + unix).c_str(), -1, path.c_str(), -1, TRUE) !=
                CSTR_EQUAL)
                spellings.push_back(L"Z:" + unix);
        }
        std::wstring shortName(MAX_PATH, L'\0');
        const DWORD length =
            GetShortPathNameW(path.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
        // 0 means failure, and a value as large as the buffer or larger is the room needed, with
        // no name delivered. On success the length excludes the terminator, so resizing to it
        // gives the exact name.
        if (length > 0 && length < shortName.size()) {
            shortName.resize(length);
            if (shortName != path) spellings.push_back(shortName);
        }
        return spellings;
    }

    // A tmpfs of that size mounted on the folder (needs root).
    std::optional<std::string> whyNoSmallVolume() override {
        const auto why = korvelle::e2e::whySmallVolumesCannotBeMounted();
        if (!why) return std::nullopt;
        return korvelle::e2e::toUtf8(*why);
    }
    std::wstring smallVolume(const std::wstring& name, std::uint32_t bytes) override {
        const std::wstring path = folder_ + L"\\" + name;
        // Held by pointer because SmallVolume can be neither copied nor moved, which a growing
        // vector would need. The mount lasts until the fixture goes.
        volumes_.push_back(std::make_unique<korvelle::e2e::SmallVolume>(path, bytes));
        return path;
    }

    // Destroying each ChildProcess terminates it and waits for its end, so the files are free when
    // this returns.
    void release() override { holders_.clear(); }

    contract::FolderState state() override { return stateOf(folder_); }

    static contract::FolderState stateOf(const std::wstring& folder) {
        // Takes a picture of the folder by name, with the content and the compared attributes of
        // each file. Subfolders are left out, and with them the mounted small volumes; a folder
        // that cannot be listed gives an empty state.
        contract::FolderState state;
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return state;
        do {
            const std::wstring name = found.cFileName;
            // The lock file is there because this fixture holds the folder's lock, so it would
            // appear in each comparison although no test put it there.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
                name == korvelle::platform::win32::kFolderLockFileName) {
                continue;
            }
            // Attributes outside kComparedAttributes are masked off, so a difference in one of
            // them does not count as a change of the file.
            state[name] =
                contract::FileState{readBytes(folder + L"\\" + name),
                                    found.dwFileAttributes & contract::kComparedAttributes};
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return state;
    }

    bool wine() const override { return underWine(); }

    bool readOnlyEnforced() const override {
        // Whether a read-only file really refuses a writer is found out by trying it. The static
        // runs the probe once per test program, in the marker folder of the first fixture that
        // asks, and later fixtures reuse the answer.
        static const bool enforced = [this] {
            const std::wstring probe = markers_ + L"\\read-only probe";
            writeBytes(probe, "x");
            SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
            KernelHandle opened(
                CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            const bool refused = !opened.valid();
            // The handle is closed and the attribute lifted before the delete, because either one
            // could keep the probe file in place.
            opened.reset();
            SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(probe.c_str());
            return refused;
        }();
        return enforced;
    }

private:
    // Members are destroyed from the last to the first. The small volumes are therefore unmounted
    // before the others go, and files_ outlives the lock that was taken through it.
    korvelle::platform::win32::Win32FileSystem files_;
    std::wstring folder_;
    std::wstring markers_;
    std::wstring outside_;
    std::unique_ptr<korvelle::platform::FolderLock> lock_;
    std::vector<ChildProcess> holders_;
    std::vector<std::unique_ptr<korvelle::e2e::SmallVolume>> volumes_;
};

}  // namespace

namespace korvelle::platform::contract {
// Stands outside the unnamed namespace because the contract tests, compiled elsewhere, have to
// link to it; the fixture class itself stays private to these tests.
std::unique_ptr<FileSystemFixture> makeFileSystemFixture() {
    return std::make_unique<Win32FileSystemFixture>();
}
}  // namespace korvelle::platform::contract

namespace {

// Covers both ways of being absent, which Windows tells apart by error code: a missing file in an
// existing folder, and a folder that is itself missing. Each has to come back as success, since
// nobody can be using the file.
TEST(Win32FileSystemTest, CheckNotInUseTreatsAMissingFileAsFree) {
    korvelle::platform::win32::Win32FileSystem files;
    const std::wstring folder = korvelle::e2e::freshTestFolder();
    EXPECT_EQ(files.checkNotInUse(folder + L"\\absent.exe"), error::kSuccess);
    EXPECT_EQ(files.checkNotInUse(folder + L"\\no such folder\\absent.exe"), error::kSuccess);
}

// ---------------------------------------------------------------------------
// Mapping and the file digest.

TEST(Win32FileSystemTest, MapReadOnlyGivesTheWholeFile) {
    korvelle::platform::win32::Win32FileSystem files;
    const std::wstring folder = korvelle::e2e::freshTestFolder();
    const std::wstring path = folder + L"\\data.bin";
    // 70000 bytes are 17 pages of 4096 and 368 bytes more. The file thus ends inside a page, and a
    // length taken from the mapped pages instead of from the file would show.
    std::string content(70000, '\0');
    // Multiplying by 7 and keeping the low byte gives 0, 7, 14 and so on, with 259 turning into 3
    // at index 37. Neighbouring bytes differ, so content shifted by one would not compare equal.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    writeBytes(path, content);

    auto mapped = files.mapReadOnly(path);
    ASSERT_TRUE(mapped.ok()) << mapped.error();
    const auto bytes = (*mapped)->bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    // The mapping shares writing: the file can still be replaced by others
    // only in content, and another writer does not stop a new mapping.
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    // The owner keeps the writer open while the next mapping is made, and the first mapping is
    // still alive too, so both kinds of sharing are tested together.
    KernelHandle writerHandle(writer);
    EXPECT_TRUE(writerHandle.valid()) << GetLastError();
    EXPECT_TRUE(files.mapReadOnly(path).ok());
}

TEST(Win32FileSystemTest, MapReadOnlyFailsForMissingEmptyAndLockedFiles) {
    korvelle::platform::win32::Win32FileSystem files;
    const std::wstring folder = korvelle::e2e::freshTestFolder();

    EXPECT_EQ(files.mapReadOnly(folder + L"\\absent.bin").error(), error::kFileNotFound);

    // Windows cannot map a file of zero length. Which error comes back is left open; it only must
    // not be success.
    writeBytes(folder + L"\\empty.bin", "");
    const auto empty = files.mapReadOnly(folder + L"\\empty.bin");
    EXPECT_FALSE(empty.ok());
    EXPECT_NE(empty.error(), error::kSuccess);

    const std::wstring lockedPath = folder + L"\\locked.bin";
    writeBytes(lockedPath, "secret");
    const std::wstring ready = folder + L"\\ready.txt";
    // Share mode 0 allows no other open at all, so mapping the file from this process meets a
    // sharing violation. The helper lives to the end of the test and holds the file for the digest
    // check too.
    ChildProcess holder =
        startHelperAndWait(L"--helper=hold \"" + lockedPath + L"\" 0 \"" + ready + L"\"", ready);
    EXPECT_EQ(files.mapReadOnly(lockedPath).error(), error::kSharingViolation);

    // The digest of a file nobody may read is the digest of nothing, not an error.
    korvelle::digest::TDigest digest{};
    korvelle::digest::FileDigest(files, lockedPath, digest);
    EXPECT_EQ(korvelle::digest::DigestHex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Win32FileSystemTest, MapReadOnlyRefusesAFileOfFourGibibytes) {
    // Its size does not fit 32 bits; hashing a cut-short prefix would name a
    // wrong version, so the file is refused outright. Sparse, so nothing is written.
    korvelle::platform::win32::Win32FileSystem files;
    const std::wstring path = korvelle::e2e::freshTestFolder() + L"\\huge.bin";
    {
        // The block closes the handle before the mapping is tried. It was opened without sharing,
        // so a handle still open would give a sharing violation instead of the error this test is
        // about.
        KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.valid()) << GetLastError();
        LARGE_INTEGER size{};
        // 4294967296 is one more than 32 bits can hold. Its low 32 bits are 0, so a size cut to 32
        // bits would make the file look empty.
        size.QuadPart = 0x100000000LL;
        ASSERT_TRUE(SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.get())) << GetLastError();
    }
    EXPECT_EQ(files.mapReadOnly(path).error(), error::kFileTooLarge);
    // Deleted at once rather than left in the test folder with its length of 4 GiB.
    DeleteFileW(path.c_str());
}

// ---------------------------------------------------------------------------
// Plain file operations.

TEST(Win32FileSystemTest, OwnExeDirectoryEndsWithABackslashBeforeTheProgram) {
    korvelle::platform::win32::Win32FileSystem files;
    const std::wstring directory = files.ownExeDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), L'\\');
    // The directory plus the file name must give the full path again, which checks that the
    // backslash is neither missing nor doubled.
    EXPECT_EQ(directory + ownPath().substr(ownPath().find_last_of(L'\\') + 1), ownPath());
}

// The folder's lock is a file in it, so another spelling of the path meets it;
// it goes away with its holder.
TEST(Win32FileSystemTest, FolderLockIsMetByAnotherSpellingAndGoesWithItsHolder) {
    korvelle::platform::win32::Win32FileSystem files;
    const std::wstring folder = korvelle::e2e::freshTestFolder(L"Game Folder");
    const std::wstring lockFile = folder + L"\\" + korvelle::platform::win32::kFolderLockFileName;

    // Locked through a path with a trailing backslash, which counts as yet another spelling of the
    // folder.
    auto held = files.lockFolder(folder + L"\\");
    ASSERT_TRUE(held.ok()) << held.error();
    EXPECT_TRUE(files.fileExists(lockFile));

    std::wstring alias = folder;
    // C:\t\Game Folder turns into C:/T/GAME FOLDER: other separators and other case, but the same
    // folder to Windows.
    for (wchar_t& c : alias) c = c == L'\\' ? L'/' : static_cast<wchar_t>(towupper(c));
    // The same object asks a second time and is still refused, so the lock holds within one
    // process and not just between processes.
    EXPECT_EQ(files.lockFolder(alias).error(), error::kSharingViolation);

    // Destroying the lock object is what releases it; the lock file has to be gone right after,
    // and the next attempt through the other spelling succeeds.
    held->reset();
    EXPECT_FALSE(files.fileExists(lockFile));
    auto again = files.lockFolder(alias);
    EXPECT_TRUE(again.ok()) << again.error();
    // A missing folder must be reported as such and not be mistaken for one that somebody else has
    // locked.
    EXPECT_EQ(files.lockFolder(folder + L"\\missing").error(), error::kPathNotFound);
}

TEST(Win32FileSystemTest, FlushedCopyOfAReadOnlyFileKeepsItsAttributes) {
    // The game files are often read-only; flushing their backup copy must
    // neither fail on that nor lift the attribute.
    korvelle::platform::win32::Win32FileSystem files;
    const std::wstring folder = korvelle::e2e::freshTestFolder();
    // Changes through this layer need the folder's lock, so it is taken first and kept for the
    // whole test.
    auto lock = files.lockFolder(folder);
    ASSERT_TRUE(lock.ok()) << lock.error();
    const std::wstring from = folder + L"\\STORM.DLL";
    const std::wstring to = folder + L"\\copy.dll";
    writeBytes(from, "storm");
    ASSERT_EQ(files.setAttributes(from, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE),
              error::kSuccess);

    EXPECT_EQ(files.copyFile(from, to, false, true), error::kSuccess);
    EXPECT_EQ(readBytes(to), "storm");
    const auto attrs = files.getAttributes(to);
    ASSERT_TRUE(attrs.ok());
    // Only the read-only bit is looked at, since the archive bit is not reliable across systems.
    EXPECT_NE(*attrs & FILE_ATTRIBUTE_READONLY, 0u);

    // setAttributes replaces all of them (Wine shows every file as archive).
    EXPECT_EQ(files.setAttributes(to, FILE_ATTRIBUTE_NORMAL), error::kSuccess);
    EXPECT_EQ(*files.getAttributes(to) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(files.deleteFile(to), error::kSuccess);
    EXPECT_EQ(files.getAttributes(to).error(), error::kFileNotFound);
    // The source was made read-only above; lifting that lets the test folder be cleared away
    // later.
    SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ---------------------------------------------------------------------------
// Registry.

class Win32RegistryTest : public ::testing::Test {
protected:
    // Unique per run so parallel or left-over runs do not meet.
    const std::wstring keyPath_ =
        L"Software\\KorvelleTest\\" + std::to_wstring(GetCurrentProcessId());

    // Runs after a failed assertion too. It deletes only the subtree named after this process, so
    // another run using the same parent key keeps its values.
    void TearDown() override {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\KorvelleTest", 0,
                          KEY_ALL_ACCESS | KEY_WOW64_32KEY, &parent) == ERROR_SUCCESS) {
            RegDeleteTreeW(parent, std::to_wstring(GetCurrentProcessId()).c_str());
            RegCloseKey(parent);
        }
    }

    // Type, bytes and size go to the registry unchecked, which allows values that a well-behaved
    // writer would not store. The key is created in the 32-bit view, the one TearDown cleans. An
    // ASSERT in here leaves only this function, not the test that calls it.
    void setRaw(const std::wstring& name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    korvelle::platform::win32::Win32Registry registry_;
};

TEST_F(Win32RegistryTest, ValuesAreReadAsStoredWhateverTheirShape) {
    const DWORD number = 7;
    setRaw(L"Number", REG_DWORD, &number, sizeof number);
    // Three characters, so sizeof passes 6 bytes with no terminator among them; the reader has to
    // find the end from the stored size.
    const wchar_t unterminated[] = {L'a', L'b', L'c'};  // no null at the end
    setRaw(L"Unterminated", REG_SZ, unterminated, sizeof unterminated);
    const wchar_t expandable[] = L"%SystemRoot%\\x";
    setRaw(L"Expandable", REG_EXPAND_SZ, expandable, sizeof expandable);
    // Three bytes: the first two form the character "a" in UTF-16, and the third is half a
    // character that the reader has to drop.
    const char odd[] = {'a', 0, 'b'};  // odd byte count
    setRaw(L"Odd", REG_SZ, odd, sizeof odd);

    auto key = registry_.openLocalMachineKey(keyPath_, RegistryAccess::Read, false);
    ASSERT_TRUE(key.ok()) << key.error();
    // A number is refused by its type instead of being read as text.
    EXPECT_EQ((*key)->readString(L"Number").error(), error::kDatatypeMismatch);
    EXPECT_EQ((*key)->readString(L"Unterminated").value(), L"abc");
    EXPECT_EQ((*key)->readString(L"Expandable").value(), L"%SystemRoot%\\x") << "not expanded";
    EXPECT_EQ((*key)->readString(L"Odd").value(), L"a");
}

// The registry's contract (tests/platform/contract/) against this system.
class Win32RegistryFixture final : public contract::RegistryFixture {
public:
    Win32RegistryFixture() {
        // The counter gives each fixture of this process its own key, ending in \c1, \c2 and so
        // on, so values of one contract test do not reach the next.
        static int count = 0;
        keyPath_ = std::wstring(kParent) + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"\\c" +
                   std::to_wstring(++count);
    }
    ~Win32RegistryFixture() override {
        refused_.clear();  // their DACLs back first
        for (const std::wstring& name : environment_)
            SetEnvironmentVariableW(name.c_str(), nullptr);
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kParent, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                          &parent) == ERROR_SUCCESS) {
            // RegDeleteTreeW wants a path relative to the opened parent. Skipping the parent's
            // length and one backslash leaves the process id and the fixture's own part, such as
            // 4711\c2.
            RegDeleteTreeW(parent, keyPath_.substr(wcslen(kParent) + 1).c_str());
            RegCloseKey(parent);
        }
    }

    korvelle::platform::Registry& registry() override { return registry_; }
    const std::wstring& keyPath() const override { return keyPath_; }
    void setString(const std::wstring& key, const std::wstring& name,
                   const std::wstring& value) override {
        setRaw(key, name, REG_SZ, value);
    }
    void setExpandString(const std::wstring& key, const std::wstring& name,
                         const std::wstring& value) override {
        setRaw(key, name, REG_EXPAND_SZ, value);
    }
    void setDword(const std::wstring& key, const std::wstring& name, std::uint32_t value) override {
        KeyHandle handle = create(key);
        const DWORD number = value;
        EXPECT_EQ(RegSetValueExW(handle.get(), name.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&number), sizeof number),
                  ERROR_SUCCESS);
    }
    std::optional<std::wstring> storedString(const std::wstring& key,
                                             const std::wstring& name) override {
        DWORD type = 0;
        DWORD size = 0;
        // The first call passes no buffer and only learns type and size. Any type is accepted and
        // nothing is expanded, so the value is seen as stored; one that is not plain REG_SZ then
        // counts as absent.
        if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                         &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_SZ) {
            return std::nullopt;
        }
        std::wstring text(size / sizeof(wchar_t), L'\0');
        if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                         &type, text.data(), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // Its terminator counted, and nothing after it.
        if (size % sizeof(wchar_t) != 0 || size == 0 || text[size / sizeof(wchar_t) - 1] != L'\0')
            return std::nullopt;
        // For "abc" the size is 8 bytes, or 4 characters with the terminator, and the text is cut
        // to 3.
        text.resize(size / sizeof(wchar_t) - 1);
        if (text.find(L'\0') != std::wstring::npos) return std::nullopt;
        return text;
    }
    void setEnvironment(const std::wstring& name, const std::wstring& value) override {
        // Remembered so that the destructor can remove the variable from this process again. An
        // empty value passes null, which deletes the variable instead of setting it.
        environment_.push_back(name);
        SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
    }
    void refuseEverything(const std::wstring& key) override {
        // The refusal lasts as long as this object. The destructor drops it before it deletes the
        // key's tree, which the refusal would otherwise stand in the way of.
        refused_.push_back(std::make_unique<korvelle::e2e::RefusedRegistryKey>(key));
    }
    bool wine() const override { return underWine(); }

private:
    static constexpr const wchar_t* kParent = L"Software\\KorvelleTest";
    using KeyHandle = korvelle::platform::win32::RegistryKeyHandle;

    // Creates the key or opens an existing one, missing parents included, so the setters need no
    // preparation. The returned owner closes the key when the setter ends.
    static KeyHandle create(const std::wstring& key) {
        HKEY raw = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &raw, nullptr),
                  ERROR_SUCCESS);
        return KeyHandle(raw);
    }
    static void setRaw(const std::wstring& key, const std::wstring& name, DWORD type,
                       const std::wstring& value) {
        KeyHandle handle = create(key);
        // The terminator is counted in the size, as REG_SZ values are meant to be stored: "ab"
        // takes 6 bytes.
        EXPECT_EQ(RegSetValueExW(handle.get(), name.c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    korvelle::platform::win32::Win32Registry registry_;
    std::wstring keyPath_;
    std::vector<std::wstring> environment_;
    std::vector<std::unique_ptr<korvelle::e2e::RefusedRegistryKey>> refused_;
};

}  // namespace

namespace korvelle::platform::contract {
std::unique_ptr<RegistryFixture> makeRegistryFixture() {
    return std::make_unique<Win32RegistryFixture>();
}
}  // namespace korvelle::platform::contract

namespace {

// ---------------------------------------------------------------------------
// Desktop.

TEST(Win32DesktopTest, StartProgramRunsTheNamedExeInItsFolderAndNoDecoy) {
    korvelle::platform::win32::Win32Desktop desktop;
    const std::wstring root = korvelle::e2e::freshTestFolder();
    const std::wstring gameFolder = root + L"\\Program Files\\Game";
    std::filesystem::create_directories(gameFolder);
    // A naive command line "C:\...\Program Files\Game\Game.exe" would start this.
    ASSERT_TRUE(CopyFileW(ownPath().c_str(), (root + L"\\Program.exe").c_str(), FALSE));
    // Both programs are copies of this one and differ by file name alone, which decides in
    // runHelperIfAsked which marker each of them leaves.
    ASSERT_TRUE(CopyFileW(ownPath().c_str(), (gameFolder + L"\\Game.exe").c_str(), FALSE));

    // Success says only that a process was started; the marker file is what proves that the right
    // program ran, and where.
    EXPECT_EQ(desktop.startProgram(gameFolder + L"\\Game.exe", gameFolder), error::kSuccess);

    const std::wstring marker = gameFolder + L"\\game-ran.txt";
    korvelle::e2e::waitUntil([&] { return korvelle::e2e::fileExists(marker); }, L"game marker",
                             korvelle::e2e::kStartTimeout);
    const auto cwd = korvelle::e2e::readFileBytes(marker);
    // The marker holds the working directory as raw UTF-16, so the number of characters is the
    // byte count divided by two.
    EXPECT_EQ(
        std::wstring(reinterpret_cast<const wchar_t*>(cwd.data()), cwd.size() / sizeof(wchar_t)),
        gameFolder);
    // A wrongly started decoy would leave its marker as soon.
    EXPECT_FALSE(korvelle::e2e::pollUntil(
        [&] { return korvelle::e2e::fileExists(root + L"\\decoy-ran.txt"); },
        korvelle::e2e::kAbsenceWatch));

    // A program that does not exist must be reported with its own error code.
    EXPECT_EQ(desktop.startProgram(root + L"\\absent.exe", root), error::kFileNotFound);
}

std::pair<std::wstring, std::wstring> readShortcut(const std::wstring& file) {
    // Declared before the two COM pointers, because locals are destroyed in reverse order and the
    // interfaces have to be released while COM is still available to this thread.
    korvelle::platform::win32::OleScope ole;
    korvelle::platform::win32::ComPtr<IShellLinkW> link;
    korvelle::platform::win32::ComPtr<IPersistFile> persist;
    // The conditions run left to right and stop at the first failure, so the link is not used
    // unless it was created, and the file is not loaded without its interface.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.receive())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, persist.receive())) ||
        FAILED(persist->Load(file.c_str(), STGM_READ))) {
        ADD_FAILURE() << "cannot load the shortcut";
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    wchar_t arguments[1024] = {};
    // The raw path is the target as the shortcut stores it, with environment variables left
    // unexpanded, so the test compares what was written.
    link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetArguments(arguments, 1024);
    return {path, arguments};
}

// The desktop's contract (tests/platform/contract/) against this system.
class Win32DesktopFixture final : public contract::DesktopFixture {
public:
    korvelle::platform::Desktop& desktop() override { return desktop_; }
    const std::wstring& folder() const override { return folder_; }
    void makeFolder(const std::wstring& path) override {
        std::filesystem::create_directories(path);
    }
    // Started under the name Game.exe, the test program leaves game-ran.txt
    // beside itself, holding its working folder.
    void putProgram(const std::wstring& path) override {
        // Under another name the copy would not leave game-ran.txt but run this program's tests,
        // so the name is checked first.
        ASSERT_TRUE(endsWithNoCase(path, L"\\Game.exe")) << "the helper only runs as Game.exe";
        ASSERT_TRUE(CopyFileW(ownPath().c_str(), path.c_str(), FALSE)) << GetLastError();
    }
    std::optional<std::wstring> ranIn(const std::wstring& path) override {
        // The program writes its marker into its own folder, so the place is derived from the
        // program's path.
        const std::wstring marker = folderOf(path) + L"\\game-ran.txt";
        if (!korvelle::e2e::pollUntil([&] { return korvelle::e2e::fileExists(marker); },
                                      korvelle::e2e::kStartTimeout)) {
            return std::nullopt;
        }
        // Written in one piece, but perhaps not yet when it first shows.
        std::vector<unsigned char> cwd;
        korvelle::e2e::pollUntil(
            [&] {
                cwd = korvelle::e2e::readFileBytes(marker);
                return !cwd.empty();
            },
            korvelle::e2e::kStartTimeout);
        return std::wstring(reinterpret_cast<const wchar_t*>(cwd.data()),
                            cwd.size() / sizeof(wchar_t));
    }
    bool stayedIdle(const std::wstring& path) override {
        // When nothing starts, this takes the whole watch time; a marker that appears ends it
        // early with false.
        const std::wstring marker = folderOf(path) + L"\\game-ran.txt";
        return !korvelle::e2e::pollUntil([&] { return korvelle::e2e::fileExists(marker); },
                                         korvelle::e2e::kAbsenceWatch);
    }
    bool addressOpened(const std::wstring& address) override {
        // Waits for one line more than the log had when the fixture was made. With 3 lines before,
        // it waits for the fourth and searches from index 3, so an address opened by an earlier
        // test is not counted.
        const auto lines = korvelle::e2e::waitForBrowserLogLines(browserLinesBefore_ + 1,
                                                                 korvelle::e2e::kStartTimeout);
        return std::find(lines.begin() + static_cast<std::ptrdiff_t>(browserLinesBefore_),
                         lines.end(), address) != lines.end();
    }
    std::optional<std::pair<std::wstring, std::wstring>> shortcut(
        const std::wstring& file) override {
        // A missing file gives nothing, while a file that is there but is no readable shortcut is
        // recorded as a failure by readShortcut.
        if (!korvelle::e2e::fileExists(file)) return std::nullopt;
        return readShortcut(file);
    }
    bool directoryExists(const std::wstring& path) override {
        return korvelle::e2e::directoryExists(path);
    }
    void putFile(const std::wstring& path, const std::string& bytes) override {
        writeBytes(path, bytes);
    }
    std::optional<std::string> fileBytes(const std::wstring& path) override {
        // Keeps a missing file apart from an empty one, which comes back as an empty string.
        if (!korvelle::e2e::fileExists(path)) return std::nullopt;
        return readBytes(path);
    }
    // A Unix symbolic link stands in for a Windows one.
    void putLink(const std::wstring& path, const std::wstring& target) override {
        korvelle::e2e::makeUnixLink(path, target);
    }
    void putHardLink(const std::wstring& path, const std::wstring& existing) override {
        ASSERT_TRUE(CreateHardLinkW(path.c_str(), existing.c_str(), nullptr)) << GetLastError();
    }
    bool wine() const override { return underWine(); }

private:
    korvelle::platform::win32::Win32Desktop desktop_;
    std::wstring folder_ = korvelle::e2e::freshTestFolder(L"s");
    // Read while the fixture is being built, before the test can open an address, so it marks
    // where that test's own lines begin.
    std::size_t browserLinesBefore_ = korvelle::e2e::browserLogLines().size();
};

}  // namespace

namespace korvelle::platform::contract {
std::unique_ptr<DesktopFixture> makeDesktopFixture() {
    return std::make_unique<Win32DesktopFixture>();
}
}  // namespace korvelle::platform::contract

namespace {

// The elevation's contract (tests/platform/contract/) against this system.
// Under Wine every process holds an administrator token and "runas" starts
// the program at once, with no prompt.
class Win32ElevationFixture final : public contract::ElevationFixture {
public:
    korvelle::platform::Elevation& elevation() override { return elevation_; }
    std::wstring childParameters(const std::wstring& pipe, std::uint32_t exitCode,
                                 const std::string& text) override {
        return contract::elevatedChildParameters(pipe, exitCode, text);
    }
    std::optional<std::string> declineNextPrompt() override {
        // Both branches return a reason and none returns nothing: the prompt cannot be declined
        // from a test on either system.
        if (underWine()) return "Wine shows no elevation prompt: runas starts the program at once";
        return "the elevation prompt is on the secure desktop, out of a test's reach";
    }
    std::optional<std::string> mapNetworkDrive(const std::wstring&, const std::wstring&) override {
        // The arguments are ignored, as no drive is mapped; the text tells why.
        return "this prefix has no network drive to map (WNetGetUniversalNameW finds none)";
    }
    std::wstring makeFolder(const std::wstring& name) override {
        const std::wstring path = root_ + L"\\" + name;
        // Creates missing parents too and accepts a folder that already exists; any other failure
        // throws and ends the test.
        std::filesystem::create_directories(path);
        return path;
    }

private:
    korvelle::platform::win32::Win32Elevation elevation_;
    std::wstring root_ = korvelle::e2e::freshTestFolder(L"e");
};

}  // namespace

namespace korvelle::platform::contract {
std::unique_ptr<ElevationFixture> makeElevationFixture() {
    return std::make_unique<Win32ElevationFixture>();
}
}  // namespace korvelle::platform::contract

namespace {

// ---------------------------------------------------------------------------
// Error text and payloads.

TEST(FormatWindowsErrorTest, SystemTextWithoutLineBreakOrNumberWhenUnknown) {
    using korvelle::platform::win32::formatWindowsError;
    const std::wstring notFound = formatWindowsError(error::kFileNotFound);
    ASSERT_FALSE(notFound.empty());
    // The system's own messages end in a line break, which would break a sentence that quotes
    // them; the formatter has to take it off.
    EXPECT_NE(notFound.back(), L'\n');
    EXPECT_NE(notFound.back(), L'\r');
    EXPECT_EQ(notFound.find(L"0x"), std::wstring::npos) << "a real message, not the fallback";

    // An HRESULT wrapping a Win32 code reads like that code.
    EXPECT_EQ(formatWindowsError(0x80070005u), formatWindowsError(error::kAccessDenied));

    // Simplified Chinese first, wherever the system has that text.
    wchar_t chinese[512] = {};
    // Asks the system directly for the text in this language, to compare with. Placeholders such
    // as %1 are left alone, because there are no values to fill in.
    const DWORD chineseLength = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error::kFileNotFound,
        MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), chinese, 512, nullptr);
    // A length of 0 means that this system has no such text; the comparison is then skipped and
    // the checks above have to do.
    if (chineseLength != 0) {
        std::wstring expected(chinese, chineseLength);
        // The raw message ends in a carriage return and line feed, possibly after a space, so it
        // is trimmed before the two are compared.
        while (!expected.empty() &&
               (expected.back() == L'\r' || expected.back() == L'\n' || expected.back() == L' '))
            expected.pop_back();
        EXPECT_EQ(notFound, expected);
    }

    // A code the system has no text for is left to the texts table to word.
    EXPECT_EQ(formatWindowsError(0x2BADF00Du), L"");
    // The formatter is handed in as a function: the empty string it gives for an unknown code is
    // what makes the texts table use its own wording.
    const korvelle::texts::Texts words(
        korvelle::texts::languageFor(korvelle::texts::Script::Simplified),
        [](korvelle::platform::ErrorCode code) { return formatWindowsError(code); });
    const std::wstring unknown = words.systemError(0x2BADF00Du);
    // The fallback names the number in hex and in decimal, here 0x2BADF00D and 732819469, so it
    // can be looked up either way.
    EXPECT_NE(unknown.find(L"0x2BADF00D"), std::wstring::npos);
    EXPECT_NE(unknown.find(std::to_wstring(0x2BADF00Du)), std::wstring::npos);
}

// The Traditional table asks for the system's Traditional Chinese texts first, and words a
// number in its own script.
TEST(FormatWindowsErrorTest, TraditionalChineseFirstWhenAsked) {
    using korvelle::platform::win32::formatWindowsError;
    using korvelle::platform::win32::kTraditionalChineseLanguage;
    // The language is an optional second argument; the test above leaves it out and gets
    // Simplified Chinese first.
    const std::wstring notFound =
        formatWindowsError(error::kFileNotFound, kTraditionalChineseLanguage);
    ASSERT_FALSE(notFound.empty());
    wchar_t traditional[512] = {};
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error::kFileNotFound,
        MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), traditional, 512, nullptr);
    // The system may lack this language, and then only the check for a non-empty message counts.
    if (length != 0) {
        std::wstring expected(traditional, length);
        while (!expected.empty() &&
               (expected.back() == L'\r' || expected.back() == L'\n' || expected.back() == L' '))
            expected.pop_back();
        EXPECT_EQ(notFound, expected);
    }
    using korvelle::texts::languageFor;
    using korvelle::texts::Script;
    // Each table gets a formatter for its own language. Both formatters have no text for the code
    // used below, so the wording compared is that of the tables.
    const korvelle::texts::Texts traditionalWords(
        languageFor(Script::Traditional), [](korvelle::platform::ErrorCode code) {
            return formatWindowsError(code, kTraditionalChineseLanguage);
        });
    const korvelle::texts::Texts simplifiedWords(
        languageFor(Script::Simplified),
        [](korvelle::platform::ErrorCode code) { return formatWindowsError(code); });
    // The whole text is compared, not just the number, so a table that fell back to the other
    // script's words would fail here.
    EXPECT_EQ(traditionalWords.systemError(0x2BADF00Du),
              L"錯誤碼 0x2BADF00D (" + std::to_wstring(0x2BADF00Du) + L")");
    EXPECT_EQ(simplifiedWords.systemError(0x2BADF00Du),
              L"错误代码 0x2BADF00D (" + std::to_wstring(0x2BADF00Du) + L")");
}

TEST(Win32PayloadStoreTest, AMissingResourceIsNullopt) {
    korvelle::platform::win32::Win32PayloadStore store;
    // The test program has no such resource, and the lookup has to say so with nullopt rather than
    // with an empty payload.
    EXPECT_EQ(store.find(L"MYEXE", L"01EXE"), std::nullopt);
}

}  // namespace

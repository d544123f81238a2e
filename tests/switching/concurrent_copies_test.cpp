// Two copies of the tool in one game folder: while the first replaces the
// files, the second one starts (its start-up recovery) at every step.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/memory/dying_file_system.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_payload_store.h"
#include "switching/backup.h"
#include "switching/conversion.h"
#include "switching/file_replacement.h"
#include "tests/support/game_folder.h"
#include "tests/support/wording.h"

namespace korvelle::switching::testing {
namespace {

namespace error = platform::error;
using platform::ErrorCode;
using platform::FolderLock;
using platform::MappedFile;
using platform::Result;
using platform::memory::DyingFileSystem;

// Passes every call on; before call number `at` runs `meanwhile`, as another
// process would between two of this one's calls.
class Interleaved : public platform::FileSystem {
public:
    // Keeps a reference to `inner`, so that file system must outlive this object. `at` counts from
    // 0; a number the run never reaches means `meanwhile` is never called.
    Interleaved(platform::FileSystem& inner, std::size_t at, std::function<void()> meanwhile)
        : inner_(inner), at_(at), meanwhile_(std::move(meanwhile)) {}
    std::size_t callCount() const { return calls_; }

    // The two folder queries go straight through without step(), so they neither take a call
    // number nor give the other copy a chance to run.
    std::wstring ownExeDirectory() override { return inner_.ownExeDirectory(); }
    std::wstring currentDirectory() override { return inner_.currentDirectory(); }
    // The comma operator finishes step() before the inner call begins, so whatever `meanwhile`
    // changed is already in place when this call looks at the files. The other forwarding methods
    // rely on the same order.
    bool fileExists(const std::wstring& p) override { return step(), inner_.fileExists(p); }
    bool directoryExists(const std::wstring& p) override {
        return step(), inner_.directoryExists(p);
    }
    ErrorCode createDirectoryPath(const std::wstring& p) override {
        return step(), inner_.createDirectoryPath(p);
    }
    Result<std::unique_ptr<platform::HeldForReading>> holdForReading(
        const std::wstring& p) override {
        return step(), inner_.holdForReading(p);
    }
    // Built from calls on this object instead of being forwarded whole, so the file system calls
    // made by the helper go through step() one by one and the other copy can also start between
    // them.
    Result<std::unique_ptr<platform::HeldOwnFile>> holdOwnFile(const std::wstring& p) override {
        return platform::holdOwnFileByName(*this, p);
    }
    Result<std::unique_ptr<MappedFile>> mapReadOnly(const std::wstring& p) override {
        return step(), inner_.mapReadOnly(p);
    }
    Result<std::uint32_t> getAttributes(const std::wstring& p) override {
        return step(), inner_.getAttributes(p);
    }
    Result<platform::FileIdentity> fileIdentity(const std::wstring& p) override {
        return step(), inner_.fileIdentity(p);
    }
    ErrorCode setAttributes(const std::wstring& p, std::uint32_t a) override {
        return step(), inner_.setAttributes(p, a);
    }
    ErrorCode deleteFile(const std::wstring& p) override { return step(), inner_.deleteFile(p); }
    ErrorCode writeNewFile(const std::wstring& p, std::span<const std::uint8_t> b) override {
        return step(), inner_.writeNewFile(p, b);
    }
    ErrorCode copyFile(const std::wstring& f, const std::wstring& t, bool o, bool fl) override {
        return step(), inner_.copyFile(f, t, o, fl);
    }
    ErrorCode moveFile(const std::wstring& f, const std::wstring& t) override {
        return step(), inner_.moveFile(f, t);
    }
    ErrorCode checkNotInUse(const std::wstring& p) override {
        return step(), inner_.checkNotInUse(p);
    }
    ErrorCode checkOwnName(const std::wstring& p) override {
        return step(), inner_.checkOwnName(p);
    }
    std::optional<std::wstring> resolvedPath(const std::wstring& p) override {
        return step(), inner_.resolvedPath(p);
    }
    // The lock is the inner file system's own. A second copy that works on the inner one directly
    // therefore meets the lock taken through this wrapper.
    Result<std::unique_ptr<FolderLock>> lockFolder(const std::wstring& p) override {
        return step(), inner_.lockFolder(p);
    }
    ErrorCode removeDirectory(const std::wstring& p) override {
        return step(), inner_.removeDirectory(p);
    }
    Result<std::vector<platform::DirectoryEntry>> listDirectory(const std::wstring& p) override {
        return step(), inner_.listDirectory(p);
    }
    ErrorCode createHardLink(const std::wstring& e, const std::wstring& l) override {
        return step(), inner_.createHardLink(e, l);
    }
    Result<std::vector<platform::DirectoryEntry>> listNames(const std::wstring& p) override {
        return step(), inner_.listNames(p);
    }
    platform::CopiedName copyAsItself(const std::wstring& f, const std::wstring& ff,
                                      const std::wstring& t) override {
        return step(), inner_.copyAsItself(f, ff, t);
    }
    platform::CopiedName linkAsItself(const std::wstring& f, const std::wstring& ff,
                                      const std::wstring& t) override {
        return step(), inner_.linkAsItself(f, ff, t);
    }
    bool folderLockHeld(const std::wstring& p) override { return step(), inner_.folderLockHeld(p); }
    Result<std::unique_ptr<FolderLock>> tryLockFolder(const std::wstring& p) override {
        return step(), inner_.tryLockFolder(p);
    }
    ErrorCode appendLocked(const std::wstring& p, std::span<const std::uint8_t> b) override {
        return step(), inner_.appendLocked(p, b);
    }

private:
    // Compares the old count and raises it before calling out, so `meanwhile` runs at most once.
    // With `at_` 2, calls 0 and 1 pass, the third finds 2, sets the count to 3 and runs
    // `meanwhile`, and then goes on to the inner call.
    void step() {
        if (calls_++ == at_) meanwhile_();
    }
    platform::FileSystem& inner_;
    std::size_t at_;
    std::function<void()> meanwhile_;
    std::size_t calls_ = 0;
};

// Payloads and state serve every round of a test's loop, while each round builds its own file
// system, so no round starts from files that an earlier one changed.
class ConcurrentCopies : public ::testing::Test {
protected:
    ConcurrentCopies() { addPayloads(payloads); }

    void install(MemoryFileSystem& files) { installOriginals(files); }

    // Rehearses an undisturbed conversion on fresh originals, with a file system told never to
    // die, just to count its calls. Both tests use the count as their loop bound, so the level and
    // starting files here must stay the same as in the conversions they interrupt.
    std::size_t conversionCalls() {
        MemoryFileSystem files;
        install(files);
        DyingFileSystem counting(files, DyingFileSystem::kNever);
        convertToVersion(counting, payloads, state, 9, payloadCatalogue());
        return counting.callCount();
    }

    MemoryPayloadStore payloads;
    GameState state{kGameDir, true};
};

// The second copy's start-up (recovery, backup) and its conversion meet the
// first one's lock: they change nothing, and the first ends with its level.
TEST_F(ConcurrentCopies, SecondCopyWaitsItsTurnWhileTheFirstConverts) {
    const std::size_t calls = conversionCalls();
    for (std::size_t at = 0; at < calls; ++at) {
        SCOPED_TRACE("second copy started before call " + std::to_string(at));
        MemoryFileSystem files;
        install(files);
        ReplaceOutcome second;
        bool secondRan = false;
        // The second copy uses `files` directly, not `first`: its calls are not counted and cannot
        // set off another start.
        Interleaved first(files, at, [&] {
            // Taken in the middle of the first copy's work, so the later comparison shows only
            // what the second copy changed, not what the first had already done.
            const auto before = files.snapshot();
            const ErrorCode recovery = recoverGameFolder(files, state);
            const BackupOutcome backup = takeBackup(files, state);
            // Level 3 differs from the first copy's 9, so the files at the end show whose
            // conversion came last.
            second = convertToVersion(files, payloads, state, 3, payloadCatalogue());
            // Before the first took its lock the second may run through.
            secondRan = recovery == error::kSuccess;
            // A refused recovery means the backup and the conversion must be refused too, since
            // the first copy makes no progress while this function runs. If recovery succeeded,
            // nothing is asserted here and the round is judged by its final files.
            if (!secondRan) {
                EXPECT_EQ(backup.replace.failure, ReplaceFailure::FolderBusy);
                EXPECT_EQ(second.failure, ReplaceFailure::FolderBusy);
                EXPECT_EQ(files.snapshot(), before);
                EXPECT_EQ(conversionMessage(second),
                          L"版本转换没有进行，游戏文件没有任何改动。另一个 Korvelle "
                          L"正在处理这个游戏目录。请等它完成后再试一次。");
            }
        });

        // The second copy runs inside this call, on the same thread, so a lock the first holds at
        // that point stays held until the second is done.
        const ReplaceOutcome outcome =
            convertToVersion(first, payloads, state, 9, payloadCatalogue());

        // Must hold in every round, also when the second copy got in early and the first starts
        // from files already changed to level 3.
        EXPECT_TRUE(outcome.ok());
        // Drops backup entries from this copy of the contents, leaving the files themselves alone,
        // so that only what lies outside the backup folder is compared with level 9.
        FolderContents now = contentsOf(foldedFiles(files));
        std::erase_if(now, [](const auto& entry) {
            return entry.first.find(L"\\备份\\") != std::wstring::npos;
        });
        EXPECT_EQ(now, contentsOf(convertedFiles(9)));
        EXPECT_FALSE(holdsTemporaries(files));
    }
}

// Even a second replacement that does not wait (a recovery run with no lock,
// as the tool's earlier versions did) must not make the first one's undo
// delete an original: each file ends as the old set's or the new set's.
TEST_F(ConcurrentCopies, UndoNeverDeletesAnOriginalPutBackByAnother) {
    // Both permitted end states are worked out once, before the loop, from files no interrupted
    // run has touched.
    MemoryFileSystem untouched;
    install(untouched);
    const FolderContents oldSet = contentsOf(foldedFiles(untouched));
    const FolderContents newSet = contentsOf(convertedFiles(9));

    const std::size_t calls = conversionCalls();
    for (std::size_t at = 0; at < calls; ++at) {
        SCOPED_TRACE("unlocked recovery before call " + std::to_string(at));
        MemoryFileSystem files;
        install(files);
        // Calls the replacement recovery directly instead of recoverGameFolder, so it does its
        // work even while the first copy is halfway through its own.
        Interleaved first(files, at, [&] {
            std::wstring folder = kGameDir;
            recoverInterruptedReplacement(files, folder, kConversionFileNames);
        });

        // The outcome is deliberately not checked: the interference may make this conversion fail,
        // and both the old and the new set are accepted below.
        convertToVersion(first, payloads, state, 9, payloadCatalogue());
        // Plays the next start of the tool, after the first copy has ended, and must come before
        // the comparison so that anything left half done is settled first.
        recoverGameFolder(files, state);

        const FolderContents now = contentsKeepingAside(files, newSet);
        // Compares whole sets, so a mixture of old and new files matches neither and fails.
        EXPECT_TRUE(now == oldSet || now == newSet);
        EXPECT_FALSE(holdsTemporaries(files));
    }
}

}  // namespace
}  // namespace korvelle::switching::testing

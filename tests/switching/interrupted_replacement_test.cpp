// A replacement cut short at any point (the process killed, the power lost)
// must leave a folder that recovery turns into one whole set: the old files
// or the new ones, never a mix, and no temporaries.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "platform/memory/dying_file_system.h"
#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_payload_store.h"
#include "switching/conversion.h"
#include "switching/file_replacement.h"
#include "tests/support/game_folder.h"
#include "tests/support/wording.h"

namespace korvelle::switching::testing {
namespace {

namespace error = platform::error;
using platform::ErrorCode;
using platform::MappedFile;
using platform::Result;

using platform::memory::DyingFileSystem;
constexpr std::size_t kNever = DyingFileSystem::kNever;

// One way of replacing files in the game folder, from a fresh folder.
struct Scenario {
    const char* name;
    std::function<void(MemoryFileSystem&)> install;
    std::function<void(platform::FileSystem&, MemoryPayloadStore&)> replace;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

void convertTo9(platform::FileSystem& files, MemoryPayloadStore& payloads) {
    convertToVersion(files, payloads, GameState{kGameDir, true}, 9, payloadCatalogue());
}

// Three of the five files, as a restore from an incomplete backup does: the
// other two must come through recovery untouched.
void replaceThree(platform::FileSystem& files, MemoryPayloadStore&) {
    std::vector<ReplacementItem> items;
    for (const wchar_t* name : {L"BATTLE.SNP", L"StarCraft.exe", L"STORM.DLL"}) {
        const std::string bytes = "restored " + narrow(name);
        items.push_back(ReplacementItem{name,
                                        [&files, bytes](const std::wstring& temp) {
                                            return files.writeNewFile(temp, bytesOf(bytes));
                                        },
                                        md5Of(bytes)});
    }
    replaceFilesAllOrNothing(files, kGameDir, items);
}

const Scenario kScenarios[] = {
    {"conversion", installOriginals, convertTo9},
    {"conversion_creating_a_missing_file",
     [](MemoryFileSystem& files) {
         installOriginals(files);
         files.deleteFile(kGameDir + L"STANDARD.SNP");
     },
     convertTo9},
    {"replacing_three_of_five", installOriginals, replaceThree},
};

class InterruptedReplacement : public ::testing::TestWithParam<Scenario> {
protected:
    // The folder after the replacement died at call killAt (kNever: ran through).
    void runUntil(MemoryFileSystem& files, std::size_t killAt, std::size_t* callsMade = nullptr) {
        GetParam().install(files);
        MemoryPayloadStore payloads;
        addPayloads(payloads);
        DyingFileSystem dying(files, killAt);
        GetParam().replace(dying, payloads);
        if (callsMade) *callsMade = dying.callCount();
    }

    void SetUp() override {
        MemoryFileSystem untouched;
        GetParam().install(untouched);
        oldSet_ = contentsOf(foldedFiles(untouched));
        MemoryFileSystem replaced;
        runUntil(replaced, kNever, &replacementCalls_);
        newSet_ = contentsOf(foldedFiles(replaced));
        ASSERT_NE(oldSet_, newSet_);
        ASSERT_FALSE(holdsTemporaries(replaced));
    }

    void expectOneWholeSet(const MemoryFileSystem& files, const std::string& where) {
        const FolderContents now = contentsKeepingAside(files, newSet_);
        EXPECT_TRUE(now == oldSet_ || now == newSet_) << where;
        EXPECT_FALSE(holdsTemporaries(files)) << where;
    }

    FolderContents oldSet_;
    FolderContents newSet_;
    std::size_t replacementCalls_ = 0;
};

TEST_P(InterruptedReplacement, RecoveryLeavesTheOldSetOrTheNewOne) {
    bool sawOld = false;
    bool sawNew = false;
    for (std::size_t killAt = 0; killAt <= replacementCalls_; ++killAt) {
        MemoryFileSystem files;
        runUntil(files, killAt);

        recoverGameFolder(files, GameState{kGameDir, true});

        expectOneWholeSet(files, "killed at call " + std::to_string(killAt));
        sawOld = sawOld || contentsKeepingAside(files, newSet_) == oldSet_;
        sawNew = sawNew || contentsKeepingAside(files, newSet_) == newSet_;
    }
    // The kills must have reached both sides of the swap.
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_P(InterruptedReplacement, ARecoveryCutShortIsFinishedByTheNextOne) {
    for (std::size_t killAt = 0; killAt <= replacementCalls_; ++killAt) {
        std::size_t recoveryCalls = 0;
        {
            MemoryFileSystem files;
            runUntil(files, killAt);
            DyingFileSystem counting(files, kNever);
            recoverGameFolder(counting, GameState{kGameDir, true});
            recoveryCalls = counting.callCount();
        }
        for (std::size_t recoveryKilledAt = 0; recoveryKilledAt < recoveryCalls;
             ++recoveryKilledAt) {
            MemoryFileSystem files;
            runUntil(files, killAt);
            DyingFileSystem dying(files, recoveryKilledAt);
            recoverGameFolder(dying, GameState{kGameDir, true});

            recoverGameFolder(files, GameState{kGameDir, true});

            expectOneWholeSet(files, "killed at call " + std::to_string(killAt) +
                                         ", recovery killed at call " +
                                         std::to_string(recoveryKilledAt));
        }
    }
}

TEST_P(InterruptedReplacement, TheNextReplacementClearsTheLeftoversAndSucceeds) {
    for (std::size_t killAt = 0; killAt <= replacementCalls_; ++killAt) {
        MemoryFileSystem files;
        runUntil(files, killAt);
        MemoryPayloadStore payloads;
        addPayloads(payloads);

        GetParam().replace(files, payloads);

        EXPECT_EQ(contentsKeepingAside(files, newSet_), newSet_) << "killed at call " << killAt;
        EXPECT_FALSE(holdsTemporaries(files)) << "killed at call " << killAt;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCall, InterruptedReplacement, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

// A rollback that cannot put a file back says so, keeps what recovery needs,
// and the next start finishes the rollback.
TEST(FailedRollback, IsReportedAndFinishedByTheNextRecovery) {
    MemoryFileSystem files;
    installOriginals(files);
    MemoryPayloadStore payloads;
    addPayloads(payloads);
    const FolderContents before = contentsOf(foldedFiles(files));
    // STORM.DLL, the last file, cannot be swapped in; undoing the swapped-in
    // Patch_rt.mpq then fails too.
    files.failOn(platform::memory::FileOp::MoveFile, L"STORM.DLL.korvelle-new",
                 error::kSharingViolation);
    files.failOn(platform::memory::FileOp::DeleteFile, L"Patch_rt.mpq", error::kAccessDenied);

    const ReplaceOutcome outcome =
        convertToVersion(files, payloads, GameState{kGameDir, true}, 9, payloadCatalogue());

    EXPECT_EQ(outcome.failure, ReplaceFailure::FileInUse);
    EXPECT_TRUE(outcome.rollbackIncomplete);
    const std::wstring message = conversionMessage(outcome);
    EXPECT_EQ(message.find(L"没有任何改动"), std::wstring::npos);
    EXPECT_NE(message.find(L"重新启动本工具"), std::wstring::npos);

    // While the file still cannot be moved aside, recovery must keep what
    // tells the next one that the swap is unfinished.
    files.failOn(platform::memory::FileOp::MoveFile, kGameDir + L"Patch_rt.mpq",
                 error::kAccessDenied, platform::memory::kEveryTime);
    recoverGameFolder(files, GameState{kGameDir, true});
    files.clearFaults();
    recoverGameFolder(files, GameState{kGameDir, true});

    EXPECT_EQ(contentsKeepingAside(files, contentsOf(convertedFiles(9))), before);
    EXPECT_FALSE(holdsTemporaries(files));
}

}  // namespace
}  // namespace korvelle::switching::testing

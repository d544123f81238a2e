/*
 * Runs conversions of a game folder to one level against the in-memory platform and checks the
 * files left behind, the returned ReplaceOutcome and the message built from it. A test first adds
 * the payloads, then arranges locks, faults or callbacks, and calls convert last. Successful runs
 * are compared with convertedFiles for the level, refused ones with a foldedFiles copy taken just
 * before the call. That copy has to come after the test's own changes to the folder, or it would
 * count them as the conversion's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "platform/memory/memory_platform.h"
#include "switching/conversion.h"
#include "switching/identification.h"
#include "tests/support/game_folder.h"
#include "tests/support/wording.h"

namespace korvelle::switching::testing {
namespace {

using platform::memory::FaultEffect;
using platform::memory::FileLock;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
namespace error = platform::error;
using platform::ErrorCode;

// Compared as a whole text, whereas messages of refused conversions are only searched for
// fragments such as the one below.
const std::wstring kSuccessMessage = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
const std::wstring kNothingChanged = L"没有任何改动";

// Starts from the original files with the game already marked as found, so no identification has
// to run first. Payloads are left to each test, because some need one missing.
class Conversion : public ::testing::Test {
protected:
    void SetUp() override { installOriginals(os); }

    // Levels count from 0 and files from 1. The one in-memory object is passed twice because it
    // fills two platform roles.
    ReplaceOutcome convert(int index) {
        return convertToVersion(os, os, state, index, payloadCatalogue());
    }

    MemoryPlatform os;
    GameState state{kGameDir, true};
};

class ConversionTo : public Conversion, public ::testing::WithParamInterface<int> {};

// The ASSERT on the outcome comes before the comparisons, so a refused conversion reports its
// failure and code instead of a list of differing files.
TEST_P(ConversionTo, ReplacesTheFiveFilesWithTheLevelsPayloads) {
    const int index = GetParam();
    addPayloads(os);

    const ReplaceOutcome outcome = convert(index);

    ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.failure) << " " << outcome.code;
    EXPECT_EQ(foldedFiles(os), convertedFiles(index));
    EXPECT_FALSE(holdsTemporaries(os));
    // A file created anew takes the case the conversion writes.
    EXPECT_EQ(os.listedPath(kGameDir + L"StarCraft.exe"), kGameDir + L"starcraft.exe");
    EXPECT_EQ(conversionMessage(outcome), kSuccessMessage);
}

// The catalogue has thirteen levels, so 0 and 12 are the two ends of the index range.
INSTANTIATE_TEST_SUITE_P(FirstAndLastLevel, ConversionTo, ::testing::Values(0, 12));

TEST_F(Conversion, LooksUpThePayloadsByTypeAndIndexThenFileNumber) {
    addPayloads(os);
    ASSERT_TRUE(convert(12).ok());
    // The name joins level and file number without a separator: level 12, file 3 gives 123EXE.
    // File numbers stop at 5, so the last digit is the file. Only the presence of each lookup is
    // checked, not order or repeats.
    for (int number = 1; number <= 5; ++number) {
        EXPECT_NE(std::find(os.payloadLookups().begin(), os.payloadLookups().end(),
                            std::pair<std::wstring, std::wstring>(
                                L"myexe", L"12" + std::to_wstring(number) + L"EXE")),
                  os.payloadLookups().end())
            << number;
    }
}

TEST_F(Conversion, ToTheInstalledLevelRewritesTheSameFiles) {
    addPayloads(os);
    ASSERT_TRUE(convert(9).ok());
    const FolderFiles installed = foldedFiles(os);

    // A second run to the same level still counts as a success with the usual message. The files
    // are compared by content, so this holds whether matching files are written again or left
    // alone.
    const ReplaceOutcome again = convert(9);

    EXPECT_TRUE(again.ok());
    EXPECT_EQ(foldedFiles(os), installed);
    EXPECT_EQ(conversionMessage(again), kSuccessMessage);
}

TEST_F(Conversion, ReplacesAReadOnlyHiddenSystemStormDll) {
    using namespace platform::attributes;
    // Replaces the installed STORM.DLL with one whose attributes would get in the way of removing
    // it.
    os.addFile(kGameDir + L"STORM.DLL", "original", kReadOnly | kHidden | kSystem);
    addPayloads(os);

    ASSERT_TRUE(convert(3).ok());

    // STORM.DLL is file number 5. The new file ends up with the archive attribute alone: nothing
    // is carried over from the original.
    EXPECT_EQ(os.fileBytes(kGameDir + L"STORM.DLL"), bytesOf(payloadContent(3, 5)));
    EXPECT_EQ(os.fileAttributes(kGameDir + L"STORM.DLL"), kArchive);
}

TEST_F(Conversion, CreatesFilesTheInstallationLacks) {
    // A missing original is no failure: there is nothing to set aside, and the result must still
    // be the full set of five.
    os.deleteFile(kGameDir + L"STANDARD.SNP");
    addPayloads(os);

    ASSERT_TRUE(convert(5).ok());

    EXPECT_EQ(foldedFiles(os), convertedFiles(5));
    EXPECT_FALSE(holdsTemporaries(os));
}

TEST_F(Conversion, WhileTheGameRunsIsRefusedAndChangesNothing) {
    addPayloads(os);
    os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
    os.setLock(kGameDir + L"STORM.DLL", FileLock::RunningImage);
    const FolderFiles before = foldedFiles(os);

    const ReplaceOutcome outcome = convert(9);

    EXPECT_EQ(outcome.failure, ReplaceFailure::FileInUse);
    EXPECT_EQ(foldedFiles(os), before);
    EXPECT_FALSE(holdsTemporaries(os));
    const std::wstring message = conversionMessage(outcome);
    // Two files are locked, so the test does not fix which one is reported; the name is only
    // printed if the check fails.
    EXPECT_NE(message.find(kNothingChanged), std::wstring::npos) << narrow(outcome.fileName);
    EXPECT_NE(message.find(L"关闭游戏"), std::wstring::npos);
}

// What the identification before the click saw is no reason to skip a file:
// the files are looked at again under the conversion's lock, by their size
// and, where that is the payload's, by their digest.
TEST_F(Conversion, AFileChangedAfterTheIdentificationIsDigestedAgainUnderTheLock) {
    addPayloads(os);
    const std::string payload = payloadContent(9, 3);
    std::string sameSize = payload;
    // Flipping the lowest bit of the last byte keeps the size and changes the digest, so a
    // comparison by size alone would miss it.
    sameSize.back() = static_cast<char>(sameSize.back() ^ 1);
    for (const std::string& changed : {std::string("changed meanwhile"), sameSize}) {
        SCOPED_TRACE(changed.size() == payload.size() ? "same size" : "another size");
        installAtLevel(os, 9);
        GameState identified{kGameDir, true};
        // Makes sure that all files match level 9 before the change; otherwise a replacement would
        // prove nothing about the later look.
        ASSERT_EQ(identifyGame(identified, os, payloadCatalogue()).filesNotMatching(), 0);
        // The callback runs just before the folder lock is taken, which places the change between
        // identification and conversion.
        os.runBefore(FileOp::LockFolder, kGameDir, [&] {
            ASSERT_EQ(os.saveFile(kGameDir + L"STANDARD.SNP", bytesOf(changed)), error::kSuccess);
        });

        const ReplaceOutcome outcome = convert(9);

        ASSERT_TRUE(outcome.ok()) << outcome.code;
        // Without a second look the folder would pass as already at level 9 and nothing would be
        // replaced.
        EXPECT_TRUE(outcome.replaced);
        EXPECT_EQ(foldedFiles(os), convertedFiles(9));
    }
}

// The file whose digest decides is the file set aside: while the conversion
// holds it, nobody else writes it.
TEST_F(Conversion, AnotherWriteToAFileItHoldsIsRefusedUntilItIsSetAside) {
    addPayloads(os);
    installAtLevel(os, 9);
    const std::wstring battle = kGameDir + L"BATTLE.SNP";
    // Starts as success so that a callback that never ran fails the sharing violation check below.
    ErrorCode whileHeld = error::kSuccess;
    // By the time the new BATTLE.SNP is about to be written, the conversion must already hold the
    // original.
    os.runBefore(FileOp::WriteNewFile, L"BATTLE.SNP",
                 [&] { whileHeld = os.saveFile(battle, bytesOf("another program's bytes")); });

    const ReplaceOutcome outcome = convert(12);

    EXPECT_EQ(whileHeld, error::kSharingViolation);
    ASSERT_TRUE(outcome.ok()) << outcome.code;
    EXPECT_EQ(foldedFiles(os), convertedFiles(12));
    // Let go with the conversion: the new file takes writes again.
    EXPECT_EQ(os.saveFile(battle, bytesOf("played")), error::kSuccess);
}

TEST_F(Conversion, WithAPayloadMissingFromTheBuildTouchesNoFile) {
    // Leaves out level 7, file 4.
    addPayloads(os, L"74EXE");
    // Drops the calls made by the setup, so the log checked below holds the conversion's alone.
    os.clearCalls();

    const ReplaceOutcome outcome = convert(7);

    EXPECT_EQ(outcome.failure, ReplaceFailure::PayloadMissing);
    EXPECT_EQ(outcome.fileName, L"74EXE");
    // An empty log means the missing payload was noticed before the first file operation, so there
    // is nothing to roll back.
    EXPECT_TRUE(os.calls().empty());
    const std::wstring message = conversionMessage(outcome);
    EXPECT_NE(message.find(kNothingChanged), std::wstring::npos);
    EXPECT_NE(message.find(L"74EXE"), std::wstring::npos);
}

TEST_F(Conversion, ThatRunsOutOfDiskSpaceChangesNothing) {
    addPayloads(os);
    const FolderFiles before = foldedFiles(os);
    // Room for the first two new files only: the originals are still there.
    os.setFreeSpace(payloadContent(9, 1).size() + payloadContent(9, 2).size() + 3);

    const ReplaceOutcome outcome = convert(9);

    EXPECT_EQ(outcome.failure, ReplaceFailure::DiskFull);
    // The space covers files 1 and 2 plus 3 bytes. The third, STANDARD.SNP, no longer fits, so two
    // finished new files have to be removed again.
    EXPECT_EQ(outcome.fileName, L"STANDARD.SNP");
    EXPECT_EQ(foldedFiles(os), before);
    EXPECT_FALSE(holdsTemporaries(os));
    EXPECT_NE(conversionMessage(outcome).find(L"磁盘空间"), std::wstring::npos);
}

// One failure at one step for one file; every such conversion must leave the
// folder exactly as it was and say why.
struct Fault {
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Gets the bare file name, not a path, and runs before the folder is recorded.
    std::function<void(MemoryPlatform&, const std::wstring& file)> inject;
    ReplaceFailure expected;
    const wchar_t* reasonPart;  // in the message
    // Makes the test drop the payload and expect the payload's name, not the game file's, in the
    // outcome.
    bool payloadMissing = false;
};

// Lets GoogleTest print a readable name for the parameter instead of its raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const Fault kFaults[] = {
    {"held_open",
     [](MemoryPlatform& os, const std::wstring& file) {
         os.setLock(kGameDir + file, FileLock::OpenWithoutShareDelete);
     },
     ReplaceFailure::FileInUse, L"关闭游戏"},
    {"check_refused",
     [](MemoryPlatform& os, const std::wstring& file) {
         os.failOn(FileOp::CheckNotInUse, file, error::kAccessDenied);
     },
     ReplaceFailure::AccessDenied, L"管理员"},
    {"write_fails_part_way",
     [](MemoryPlatform& os, const std::wstring& file) {
         // A write fault has no reason of its own: it is reported as Other, with the system's
         // description of code 29 in the message. The half-written new file must be gone
         // afterwards.
         os.failOn(FileOp::WriteNewFile, file, error::kWriteFault, 1, FaultEffect::HalfWritten);
     },
     ReplaceFailure::Other, L"时出错（<系统说明 29>）"},
    {"disk_full",
     [](MemoryPlatform& os, const std::wstring& file) {
         os.failOn(FileOp::WriteNewFile, file, error::kDiskFull, 1, FaultEffect::HalfWritten);
     },
     ReplaceFailure::DiskFull, L"磁盘空间"},
    {"attributes_refused",
     [](MemoryPlatform& os, const std::wstring& file) {
         // Only attributes that would keep the original from going are reset.
         os.setAttributes(kGameDir + file, platform::attributes::kReadOnly);
         os.failOn(FileOp::SetAttributes, file, error::kAccessDenied);
     },
     ReplaceFailure::AccessDenied, L"只读"},
    {"set_aside_refused",
     [](MemoryPlatform& os, const std::wstring& file) {
         // The suffix picks the move: this one fails while the original is being set aside.
         os.failOn(FileOp::MoveFile, file + L".korvelle-old", error::kAccessDenied);
     },
     ReplaceFailure::AccessDenied, L"管理员"},
    {"swap_in_refused",
     [](MemoryPlatform& os, const std::wstring& file) {
         // Here the original has already been set aside, so it must be moved back under its own
         // name.
         os.failOn(FileOp::MoveFile, file + L".korvelle-new", error::kSharingViolation);
     },
     ReplaceFailure::FileInUse, L"关闭游戏"},
    {"payload_missing", [](MemoryPlatform&, const std::wstring&) {}, ReplaceFailure::PayloadMissing,
     L"缺少", true},
};

class FailingConversion
    : public Conversion,
      public ::testing::WithParamInterface<std::tuple<Fault, int /*file number*/>> {};

TEST_P(FailingConversion, LeavesEveryFileAsItWasAndSaysWhy) {
    const auto& [fault, number] = GetParam();
    // File numbers start at 1 and the array at 0: number 3 reads element 2.
    const std::wstring file = kConversionFileNames[number - 1];
    const std::wstring payload = payloadName(9, number);
    addPayloads(os, fault.payloadMissing ? payload : L"");
    fault.inject(os, file);
    // Taken after the injection, since a fault may itself change the file's attributes.
    const FolderFiles before = foldedFiles(os);

    const ReplaceOutcome outcome = convert(9);

    EXPECT_EQ(outcome.failure, fault.expected);
    EXPECT_EQ(outcome.fileName, fault.payloadMissing ? payload : file);
    // Separates a clean refusal from one whose rollback could not put everything back.
    EXPECT_FALSE(outcome.rollbackIncomplete);
    EXPECT_EQ(foldedFiles(os), before);
    EXPECT_FALSE(holdsTemporaries(os));

    const std::wstring message = conversionMessage(outcome);
    EXPECT_NE(message, kSuccessMessage);
    EXPECT_NE(message.find(kNothingChanged), std::wstring::npos);
    EXPECT_NE(message.find(fault.reasonPart), std::wstring::npos);
    EXPECT_NE(message.find(outcome.fileName), std::wstring::npos);
}

// Range excludes its end, so it yields 1 to 5; with eight faults that makes 40 tests.
INSTANTIATE_TEST_SUITE_P(EveryStepEveryFile, FailingConversion,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::Range(1, 6)),
                         [](const ::testing::TestParamInfo<FailingConversion::ParamType>& info) {
                             // Gives names such as disk_full_file3, unique because each fault and
                             // number pair occurs once.
                             return std::string(std::get<0>(info.param).name) + "_file" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace korvelle::switching::testing

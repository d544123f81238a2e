/*
 * Extracts a payload from an in-memory platform, which serves as both payload store and file
 * system, and checks the bytes written as well as the error codes returned for a lookup or a write
 * that fails.
 */
#include <gtest/gtest.h>

#include "platform/memory/memory_platform.h"
#include "switching/payload_extraction.h"
#include "tests/support/game_folder.h"

namespace korvelle::switching::testing {
namespace {

using platform::memory::FaultEffect;
using platform::memory::FileOp;
namespace error = platform::error;

TEST(PayloadExtraction, WritesThePayloadFoundWithoutRegardToCase) {
    platform::memory::MemoryPlatform os;
    os.addDirectory(kGameDir);
    os.addPayload(L"MYEXE", L"71EXE", "battle of 1.14");

    // The payload was stored under upper-case names, so this succeeds only if both names are
    // matched without regard to case.
    EXPECT_EQ(extractPayload(os, os, L"myexe", L"71exe", kGameDir + L"BATTLE.SNP"),
              error::kSuccess);
    EXPECT_EQ(os.fileBytes(kGameDir + L"BATTLE.SNP"), bytesOf("battle of 1.14"));
}

TEST(PayloadExtraction, FailsForAMissingPayloadOrAFailedWrite) {
    platform::memory::MemoryPlatform os;
    os.addDirectory(kGameDir);
    os.addPayload(L"MYEXE", L"71EXE", "battle of 1.14");

    EXPECT_EQ(extractPayload(os, os, L"myexe", L"72EXE", kGameDir + L"Patch_rt.mpq"),
              error::kResourceNameNotFound);
    EXPECT_FALSE(os.fileExists(kGameDir + L"Patch_rt.mpq"));

    // Here the payload is found, so the disk-full error must come from the write and reach the
    // caller unchanged.
    os.failOn(FileOp::WriteNewFile, L"BATTLE", error::kDiskFull, 1, FaultEffect::HalfWritten);
    EXPECT_EQ(extractPayload(os, os, L"myexe", L"71EXE", kGameDir + L"BATTLE.SNP"),
              error::kDiskFull);
}

}  // namespace
}  // namespace korvelle::switching::testing

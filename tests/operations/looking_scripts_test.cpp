// The scripts that only look at the game folder: the dry runs and the second
// installation never lock it, recover it or write in it, even where an
// interrupted run's leftovers wait there for a recovery.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "operations/look.h"
#include "operations/operations.h"
#include "operations/second_installation.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_folder.h"

namespace korvelle::operations {
namespace {

using platform::memory::MemoryPlatform;
using switching::testing::kGameDir;

const std::wstring kInto = L"C:\\Ladder\\SC116\\";
const std::wstring kLeftover = L"BATTLE.SNP.korvelle-new";

// The originals, with a conversion cut off after it set a new file beside
// one of them; the lock is required as a real folder's would be.
void interruptedConversion(MemoryPlatform& os) {
    switching::testing::addPayloads(os);
    switching::testing::installOriginals(os);
    os.addFile(kGameDir + L"starcraft.exe.korvelle-none", "");
    os.addFile(kGameDir + kLeftover, "leftover");
    os.requireFolderLock(true);
}

struct LookingCase {
    const char* name;
    std::function<Result(switching::GameSession&)> script;
};

void PrintTo(const LookingCase& c, std::ostream* os) { *os << c.name; }

class LookingScript : public ::testing::TestWithParam<LookingCase> {};

TEST_P(LookingScript, TakesNoLockRunsNoRecoveryAndLeavesTheGameFolderAsItWas) {
    MemoryPlatform os;
    interruptedConversion(os);
    switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
    const auto before = os.snapshot();

    const Result result = GetParam().script(session);

    ASSERT_TRUE(result.opened);
    EXPECT_EQ(os.locksTaken(), 0u);
    EXPECT_TRUE(os.hasFile(kGameDir + kLeftover));
    EXPECT_TRUE(result.opened->recovery.linkedTemporary.empty());
    auto after = os.snapshot();
    std::erase_if(after, [](const auto& entry) { return entry.first.rfind(kGameDir, 0) != 0; });
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LookingScript,
    ::testing::Values(LookingCase{"plan_conversion",
                                  [](switching::GameSession& session) {
                                      return planConversion(session, kGameDir, 12, false);
                                  }},
                      LookingCase{"plan_restore",
                                  [](switching::GameSession& session) {
                                      return planRestore(session, kGameDir, false);
                                  }},
                      LookingCase{"plan_copy_into",
                                  [](switching::GameSession& session) {
                                      return planCopyInto(session, kGameDir, kInto, 12);
                                  }},
                      LookingCase{"copy_into",
                                  [](switching::GameSession& session) {
                                      return copyInto(session, kGameDir, kInto, 12, {});
                                  }}),
    [](const ::testing::TestParamInfo<LookingCase>& info) { return std::string(info.param.name); });

// The same folder opened by a command that works on it is recovered first:
// the leftover is what the cases above would meet.
TEST(LookingScript, AWorkingCommandRecoversTheSameFolder) {
    MemoryPlatform os;
    interruptedConversion(os);
    switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());

    const Result result = identify(session, Opening{Opening::Way::Start, kGameDir});

    EXPECT_GT(os.locksTaken(), 0u);
    EXPECT_FALSE(os.hasFile(kGameDir + kLeftover));
    ASSERT_TRUE(result.opened);
    EXPECT_FALSE(result.opened->recovery.keptAside.empty());
}

}  // namespace
}  // namespace korvelle::operations

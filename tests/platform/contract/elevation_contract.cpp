/*
 * Runs one set of cases against whichever Elevation makeElevationFixture() supplies, with a new
 * fixture for each case. The run cases open a result channel first, because its name goes into the
 * child's parameters, then pass those to runSelfElevated and compare the status, error, exit code
 * and text that come back. The other cases check how paths are turned into network paths and
 * folder identities. Where the fixture gives a reason why it cannot set up a condition, the case
 * is skipped with that reason.
 */
#include "tests/platform/contract/elevation_contract.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace korvelle::platform::contract {
namespace {

// Accepts the fixed prefix followed by exactly 32 hex digits of either case. The length is
// compared first, so the loop sees just those 32 characters.
bool isChannelName(const std::wstring& name) {
    const std::wstring prefix = L"\\\\.\\pipe\\korvelle-";
    if (name.size() != prefix.size() + 32 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::iswxdigit(name[i])) return false;
    }
    return true;
}

// Accepts two non-empty runs of decimal digits joined by one colon: "12:345" passes, while ":345"
// and "12:" fail. A second colon, as in "1:2:3", fails in the loop because only the first one
// found is exempt from the digit test.
bool isIdentity(const std::wstring& identity) {
    const auto colon = identity.find(L':');
    if (colon == std::wstring::npos || colon == 0 || colon + 1 == identity.size()) return false;
    for (std::size_t i = 0; i < identity.size(); ++i) {
        if (i != colon && !std::iswdigit(identity[i])) return false;
    }
    return true;
}

// The elevated copy runs to its end: its exit code, and what it wrote to the
// channel opened for it.
TEST(ElevationContract, RunsToTheEndAndGivesTheExitCodeAndWhatTheChildWrote) {
    auto f = makeElevationFixture();
    const auto pipe = f->elevation().openResultChannel();
    ASSERT_TRUE(pipe.ok()) << pipe.error();
    EXPECT_TRUE(isChannelName(*pipe)) << *pipe;

    // The non-zero exit code shows that the child's own code is handed back; the silent run below
    // covers zero.
    const ElevatedRun run =
        f->elevation().runSelfElevated(f->childParameters(*pipe, 7, "{\"outcome\":\"done\"}\n"));
    EXPECT_EQ(run.status, ElevatedRunStatus::Finished);
    EXPECT_EQ(run.error, error::kSuccess);
    EXPECT_EQ(run.exitCode, 7u);
    EXPECT_EQ(run.result, "{\"outcome\":\"done\"}\n");

    // A child that writes nothing leaves the result empty.
    const auto silent = f->elevation().openResultChannel();
    ASSERT_TRUE(silent.ok()) << silent.error();
    EXPECT_NE(*silent, *pipe) << "each channel has a name of its own";
    const ElevatedRun quiet = f->elevation().runSelfElevated(f->childParameters(*silent, 0, ""));
    EXPECT_EQ(quiet.status, ElevatedRunStatus::Finished);
    EXPECT_EQ(quiet.exitCode, 0u);
    EXPECT_EQ(quiet.result, "");
}

TEST(ElevationContract, ADeclinedPromptRunsNothing) {
    auto f = makeElevationFixture();
    // Must come before the run, since it is the next prompt that gets declined.
    if (const auto why = f->declineNextPrompt()) GTEST_SKIP() << *why;
    const auto pipe = f->elevation().openResultChannel();
    ASSERT_TRUE(pipe.ok()) << pipe.error();
    const ElevatedRun run = f->elevation().runSelfElevated(f->childParameters(*pipe, 7, "x"));
    EXPECT_EQ(run.status, ElevatedRunStatus::Declined);
    EXPECT_EQ(run.error, error::kCancelled);
    EXPECT_EQ(run.result, "");
}

TEST(ElevationContract, OnlyAMappedDrivePathBecomesANetworkPath) {
    auto f = makeElevationFixture();
    // Local and already-network paths come back unchanged. They are checked before the mapping, so
    // they still count where the rest is skipped.
    const std::wstring local = f->makeFolder(L"local");
    EXPECT_EQ(f->elevation().networkPath(local), local);
    EXPECT_EQ(f->elevation().networkPath(L"\\\\server\\share\\SC\\"), L"\\\\server\\share\\SC\\");

    if (const auto why = f->mapNetworkDrive(L"Z:", L"\\\\server\\share")) GTEST_SKIP() << *why;
    EXPECT_EQ(f->elevation().networkPath(L"Z:\\Games\\SC\\"), L"\\\\server\\share\\Games\\SC\\");
    // The drive letter matches in either case.
    EXPECT_EQ(f->elevation().networkPath(L"z:\\Games\\SC\\"), L"\\\\server\\share\\Games\\SC\\");
}

// The child checks that it works on the folder its parent meant: one folder
// has one identity however it is spelled, another folder another one.
TEST(ElevationContract, AFolderIdentityNamesTheFolderNotItsSpelling) {
    auto f = makeElevationFixture();
    const std::wstring folder = f->makeFolder(L"Game Folder");
    const std::wstring other = f->makeFolder(L"Other");
    const std::wstring identity = f->elevation().folderIdentity(folder);
    EXPECT_TRUE(isIdentity(identity)) << identity;

    // Changes both things a spelling may vary in here: a trailing backslash, and upper case along
    // the whole path, parent folders included.
    std::wstring spelled = folder + L"\\";
    for (wchar_t& c : spelled) c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(f->elevation().folderIdentity(spelled), identity);
    EXPECT_NE(f->elevation().folderIdentity(other), identity);
    EXPECT_EQ(f->elevation().folderIdentity(folder + L"\\absent"), L"");
}

}  // namespace
}  // namespace korvelle::platform::contract

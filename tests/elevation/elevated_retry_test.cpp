// The retry as administrator against the in-memory platform: what the
// elevated program is asked, that what it writes into its pipe comes back as
// it is, and that a declined prompt changes nothing.
#include "elevation/elevated_retry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/memory/memory_platform.h"

namespace korvelle::elevation {
namespace {

using platform::ElevatedRun;
using platform::ElevatedRunStatus;
using platform::memory::MemoryPlatform;
namespace error = platform::error;

// The blank in this path forces quoting, and the trailing backslash is then doubled before the
// closing quote. Names are appended to it directly, so it has to end in a backslash.
const std::wstring kGameDir = L"C:\\Program Files\\StarCraft\\";
const std::wstring kTemp = L"C:\\Users\\Lee\\AppData\\Local\\Temp\\";

// The value after "--result-pipe " (a pipe's name has no blank).
std::wstring resultPipeOf(const std::wstring& parameters) {
    // The blank at the end belongs to the option, so that its size leads straight to the first
    // character of the value.
    const std::wstring option = L"--result-pipe ";
    // The option must be present in the parameters; start is then the index just past it.
    const std::size_t start = parameters.find(option) + option.size();
    // When the value comes last, the search gives npos and substr cuts the oversized count down to
    // the rest of the string.
    return parameters.substr(start, parameters.find(L' ', start) - start);
}

// Joins the matching names with semicolons, so that a failed comparison with the empty string
// prints what was left behind. The prefix match is case-sensitive, and the folder needs its
// trailing backslash to keep out neighbours with a longer name.
std::wstring filesIn(const MemoryPlatform& os, const std::wstring& folder) {
    std::wstring names;
    for (const std::wstring& name : os.fileNames()) {
        if (name.starts_with(folder)) names += name + L";";
    }
    return names;
}

class ElevatedRetryTest : public ::testing::Test {
protected:
    // One file in the folder gives the snapshot of the declined retry something that a change
    // would show up against.
    ElevatedRetryTest() { os.addFile(kGameDir + L"StarCraft.exe", "game"); }
    // The elevated program writes this into its result pipe and ends with exitCode.
    void childWrites(std::string json, std::uint32_t exitCode) {
        // Both values are captured by copy because the child runs later, inside retryElevated,
        // when the parameters of childWrites are gone.
        os.setElevatedChild([json, exitCode](const std::wstring& parameters) {
            // Checked only if the retry gets as far as starting the child, so the tests using this
            // also assert the number of runs.
            EXPECT_FALSE(resultPipeOf(parameters).empty());
            return ElevatedRun{ElevatedRunStatus::Finished, error::kSuccess, exitCode, json};
        });
    }

    MemoryPlatform os;
};

// No child is set here: the memory platform then answers the prompt as declined.
TEST_F(ElevatedRetryTest, ADeclinedPromptRunsNothingChangesNothingAndLeavesNoFile) {
    const auto before = os.snapshot();
    const RetryOutcome outcome =
        retryElevated(os, ElevatedOperation::Convert, kGameDir, /*versionIndex=*/12);
    EXPECT_EQ(outcome.status, RetryStatus::Declined);
    EXPECT_TRUE(outcome.data.empty());
    // A declined run is recorded too. One entry shows that the prompt was reached, and not asked a
    // second time.
    ASSERT_EQ(os.elevatedRuns().size(), 1u);
    EXPECT_EQ(os.snapshot(), before);
}

TEST_F(ElevatedRetryTest, TheChildsResultPipeGivesItsOutcomeAndNoFileIsLeft) {
    // The newline at the end is part of the expected data: the retry has to hand over the bytes
    // neither trimmed nor parsed.
    const std::string data = R"({"exit_code":1,"reason":"file-in-use"})"
                             "\n";
    childWrites(data, 1);
    const RetryOutcome outcome = retryElevated(os, ElevatedOperation::Convert, kGameDir, 12);

    ASSERT_EQ(outcome.status, RetryStatus::Finished);
    EXPECT_EQ(outcome.exitCode, 1u);
    EXPECT_EQ(outcome.data, data);
    // Has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(os.elevatedRuns().size(), 1u);
    const std::wstring& parameters = os.elevatedRuns().front();
    EXPECT_TRUE(parameters.starts_with(L"--game \"C:\\Program Files\\StarCraft\\\\\" "))
        << std::string(parameters.begin(), parameters.end());
    // Version index 12 is spelled 1.16.1 on the command line.
    EXPECT_TRUE(parameters.ends_with(L" --to 1.16.1"));
    EXPECT_TRUE(resultPipeOf(parameters).starts_with(L"\\\\.\\pipe\\korvelle-"));
    // The child works only on the folder the window named.
    EXPECT_NE(parameters.find(L" --expect-folder " + os.folderIdentity(kGameDir) + L" "),
              std::wstring::npos);
    EXPECT_EQ(filesIn(os, kTemp), L"");
}

TEST_F(ElevatedRetryTest, AFolderOnAMappedDriveIsPassedAsItsNetworkPath) {
    os.mapNetworkDrive(L"z:", L"\\\\nas\\games");
    childWrites(R"({"exit_code":0,"reason":""})", 0);
    const RetryOutcome outcome =
        retryElevated(os, ElevatedOperation::ImportRegistry, L"Z:\\Star Craft\\");
    ASSERT_EQ(outcome.status, RetryStatus::Finished);
    ASSERT_EQ(os.elevatedRuns().size(), 1u);
    EXPECT_TRUE(
        os.elevatedRuns().front().starts_with(L"--game \"\\\\nas\\games\\Star Craft\\\\\""));
}

TEST_F(ElevatedRetryTest, WhatTheChildCouldNotReportOrStartIsToldApart) {
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> setUp;
        RetryStatus status;
        platform::ErrorCode error;
        std::uint32_t exitCode;
        std::size_t runs;
    };
    const Case cases[] = {
        {"ended without writing its result",
         [](MemoryPlatform& os) {
             // Leaves out the run's fourth member, the pipe's data. The retry still counts as
             // finished, and exit code 8 is all that the caller learns.
             os.setElevatedChild([](const std::wstring&) {
                 return ElevatedRun{ElevatedRunStatus::Finished, error::kSuccess, 8};
             });
         },
         RetryStatus::Finished, error::kSuccess, 8, 1},
        {"could not be started",
         [](MemoryPlatform& os) {
             os.setElevatedChild([](const std::wstring&) {
                 return ElevatedRun{ElevatedRunStatus::NotStarted, error::kFileNotFound, 0};
             });
         },
         RetryStatus::NotStarted, error::kFileNotFound, 0, 1},
        {"no pipe for its result",
         [](MemoryPlatform& os) { os.setResultChannelError(error::kAccessDenied); },
         RetryStatus::NotStarted, error::kAccessDenied, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's platform, so each case starts with no recorded runs and without the
        // previous case's child or channel error.
        MemoryPlatform os;
        c.setUp(os);
        const RetryOutcome outcome = retryElevated(os, ElevatedOperation::Restore, kGameDir);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.data.empty());
        // Zero runs for the missing pipe: the channel is made before the prompt, so the user is
        // not asked when no result could come back.
        EXPECT_EQ(os.elevatedRuns().size(), c.runs);
        EXPECT_EQ(filesIn(os, kTemp), L"");
    }
}

}  // namespace
}  // namespace korvelle::elevation

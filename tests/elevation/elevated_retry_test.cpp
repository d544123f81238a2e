// The retry as administrator against the in-memory platform: what the
// elevated program is asked, what its result file says, and that a declined
// prompt changes nothing.
#include "elevation/elevated_retry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/memory/memory_platform.h"
#include "tests/support/wording.h"

namespace korvelle::elevation {
namespace {

using platform::ElevatedRun;
using platform::ElevatedRunStatus;
using platform::memory::MemoryPlatform;
namespace error = platform::error;

const std::wstring kGameDir = L"C:\\Program Files\\StarCraft\\";
const std::wstring kTemp = L"C:\\Users\\Lee\\AppData\\Local\\Temp\\";

// The value after "--result-pipe " (a pipe's name has no blank).
std::wstring resultPipeOf(const std::wstring& parameters) {
    const std::wstring option = L"--result-pipe ";
    const std::size_t start = parameters.find(option) + option.size();
    return parameters.substr(start, parameters.find(L' ', start) - start);
}

std::wstring filesIn(const MemoryPlatform& os, const std::wstring& folder) {
    std::wstring names;
    for (const std::wstring& name : os.fileNames()) {
        if (name.starts_with(folder)) names += name + L";";
    }
    return names;
}

class ElevatedRetryTest : public ::testing::Test {
protected:
    ElevatedRetryTest() { os.addFile(kGameDir + L"StarCraft.exe", "game"); }
    // The elevated program writes this into its result pipe and ends with exitCode.
    void childWrites(std::string json, std::uint32_t exitCode) {
        os.setElevatedChild([json, exitCode](const std::wstring& parameters) {
            EXPECT_FALSE(resultPipeOf(parameters).empty());
            return ElevatedRun{ElevatedRunStatus::Finished, error::kSuccess, exitCode, json};
        });
    }

    MemoryPlatform os;
};

TEST_F(ElevatedRetryTest, ADeclinedPromptRunsNothingChangesNothingAndLeavesNoFile) {
    const auto before = os.snapshot();
    const RetryOutcome outcome =
        retryElevated(os, ElevatedOperation::Convert, kGameDir, /*versionIndex=*/12);
    EXPECT_EQ(outcome.status, RetryStatus::Declined);
    EXPECT_FALSE(outcome.result.has_value());
    ASSERT_EQ(os.elevatedRuns().size(), 1u);
    EXPECT_EQ(os.snapshot(), before);
}

TEST_F(ElevatedRetryTest, TheChildsResultPipeGivesItsOutcomeAndNoFileIsLeft) {
    // ASCII only, as the command line writes it: the Chinese as \u escapes.
    childWrites(
        R"({"command":"to","result":"refused","reason":"file-in-use",)"
        R"("message":"\u7248\u672c\u8f6c\u6362\u6ca1\u6709\u8fdb\u884c","folder":"C:\\SC\\"})"
        "\n",
        1);
    const RetryOutcome outcome = retryElevated(os, ElevatedOperation::Convert, kGameDir, 12);

    ASSERT_EQ(outcome.status, RetryStatus::Finished);
    EXPECT_EQ(outcome.exitCode, 1u);
    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_EQ(outcome.result->command, "to");
    EXPECT_EQ(outcome.result->result, "refused");
    EXPECT_EQ(outcome.result->reason, "file-in-use");
    EXPECT_EQ(outcome.result->message, L"版本转换没有进行");
    ASSERT_EQ(os.elevatedRuns().size(), 1u);
    const std::wstring& parameters = os.elevatedRuns().front();
    EXPECT_TRUE(parameters.starts_with(L"--game \"C:\\Program Files\\StarCraft\\\\\" "))
        << std::string(parameters.begin(), parameters.end());
    EXPECT_TRUE(parameters.ends_with(L" --to 1.16.1"));
    EXPECT_TRUE(resultPipeOf(parameters).starts_with(L"\\\\.\\pipe\\korvelle-"));
    // The child works only on the folder the window named.
    EXPECT_NE(parameters.find(L" --expect-folder " + os.folderIdentity(kGameDir) + L" "),
              std::wstring::npos);
    EXPECT_EQ(filesIn(os, kTemp), L"");
}

TEST_F(ElevatedRetryTest, AFolderOnAMappedDriveIsPassedAsItsNetworkPath) {
    os.mapNetworkDrive(L"z:", L"\\\\nas\\games");
    childWrites(R"({"command":"import-registry","result":"done","reason":null,"message":"ok"})", 0);
    const RetryOutcome outcome =
        retryElevated(os, ElevatedOperation::ImportRegistry, L"Z:\\Star Craft\\");
    ASSERT_EQ(outcome.status, RetryStatus::Finished);
    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_EQ(outcome.result->reason, "");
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
        MemoryPlatform os;
        c.setUp(os);
        const RetryOutcome outcome = retryElevated(os, ElevatedOperation::Restore, kGameDir);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_FALSE(outcome.result.has_value());
        EXPECT_EQ(os.elevatedRuns().size(), c.runs);
        EXPECT_EQ(filesIn(os, kTemp), L"");
    }
}

TEST(RetryWords, TheQuestionNamesTheFolderAndTheMessageIsWhatTheElevatedRunSaid) {
    using test_wording::wording;
    const std::wstring folder = L"C:\\Program Files\\StarCraft\\";
    EXPECT_EQ(retryQuestion(wording(), ElevatedOperation::Convert, folder),
              L"没有权限写入游戏目录“C:\\Program Files\\StarCraft\\”。\r\n是否以管理员身份重试？");
    EXPECT_EQ(retryQuestion(wording(), ElevatedOperation::Restore, folder),
              retryQuestion(wording(), ElevatedOperation::Convert, folder));
    EXPECT_EQ(retryQuestion(wording(), ElevatedOperation::ImportRegistry, folder),
              L"没有权限写入注册表。\r\n是否以管理员身份重试，为游戏目录“C:\\Program "
              L"Files\\StarCraft\\”导入注册表？");

    struct Case {
        const char* name;
        RetryOutcome outcome;
        std::wstring message;
    };
    const Case cases[] = {
        {"declined", {RetryStatus::Declined, 1223, 0, std::nullopt}, L""},
        {"not started",
         {RetryStatus::NotStarted, 2, 0, std::nullopt},
         L"无法以管理员身份运行本工具（<系统说明 2>）。"},
        {"its own message",
         {RetryStatus::Finished, 0, 1, ChildResult{"to", "refused", "file-in-use", L"没有转换"}},
         L"没有转换"},
        {"no result file",
         {RetryStatus::Finished, 0, 8, std::nullopt},
         L"以管理员身份运行的本工具没有报告结果（退出代码 8）。"},
        {"a result without a message",
         {RetryStatus::Finished, 0, 7, ChildResult{"import-registry", "registry-partial", "", L""}},
         L"以管理员身份运行的本工具没有报告结果（退出代码 7）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(retryMessage(wording(), c.outcome), c.message);
    }
}

TEST(ChildResult, OnlyAJsonObjectWithAResultCounts) {
    struct Case {
        std::string_view json;
        bool read;
    };
    const Case cases[] = {
        {R"({"result":"done"})", true},
        {"", false},
        {R"({"command":"to","result":"do)", false},  // cut off
        {R"(["done"])", false},
        {R"({"command":"to","message":"x"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto bytes = reinterpret_cast<const std::uint8_t*>(c.json.data());
        EXPECT_EQ(parseChildResult({bytes, c.json.size()}).has_value(), c.read);
    }
}

}  // namespace
}  // namespace korvelle::elevation

// Every answer the window gave before a refusal travels with the retry as
// administrator: the elevated copy, run here as the command line it is on the
// same in-memory folder, neither asks again nor refuses for want of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/command_arguments.h"
#include "command_line/command_runner.h"
#include "command_line/level_spellings.h"
#include "elevation/elevated_retry.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_folder.h"
#include "tests/support/reason_code.h"

namespace korvelle::elevation {
namespace {

using platform::ElevatedRun;
using platform::ElevatedRunStatus;
using platform::memory::MemoryPlatform;
namespace cl = command_line;
namespace testing = switching::testing;

const std::wstring kGameDir = testing::kGameDir;

// The parameters split at blanks: the paths here hold none.
std::vector<std::string> argumentsOf(const std::wstring& parameters) {
    std::vector<std::string> arguments;
    std::string current;
    for (wchar_t c : parameters) {
        if (c == L' ') {
            if (!current.empty()) arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(c);  // ASCII here
        }
    }
    if (!current.empty()) arguments.push_back(current);
    return arguments;
}

bool has(const std::wstring& parameters, const std::wstring& option) {
    return parameters.find(option) != std::wstring::npos;
}

TEST(RetryAnswers, TheElevatedCopyGetsEveryAnswerTheWindowGave) {
    struct Case {
        const char* name;
        ElevatedOperation operation;
        GivenAnswers answers;
        // What the folder holds before the retry.
        void (*setUp)(MemoryPlatform&);
        bool noBackupOk;  // what the child's command line holds
        bool uncheckedOk;
        std::string reason;  // the child's, empty when done
    };
    // "备份" taken by a file: no backup can be made; the originals are no level's.
    auto noBackupPossible = [](MemoryPlatform& os) {
        testing::installOriginals(os);
        os.addFile(kGameDir + L"备份", "not a folder");
    };
    // A backup without a list whose copies are no level's.
    auto uncheckedBackup = [](MemoryPlatform& os) {
        testing::installOriginals(os);
        for (const auto& file : testing::kInstalledFiles)
            os.addFile(kGameDir + L"备份\\" + file.name, "old backup");
    };
    const Case cases[] = {
        {"converting: Yes to converting without a backup",
         ElevatedOperation::Convert,
         {.convertWithoutBackup = true},
         noBackupPossible,
         true,
         false,
         ""},
        {"converting: nothing asked yet",
         ElevatedOperation::Convert,
         {},
         noBackupPossible,
         false,
         false,
         "no-backup"},
        {"restoring: Yes to an unchecked backup",
         ElevatedOperation::Restore,
         {.restoreUnchecked = true},
         uncheckedBackup,
         false,
         true,
         ""},
        {"restoring: nothing asked yet",
         ElevatedOperation::Restore,
         {},
         uncheckedBackup,
         false,
         false,
         "backup-unchecked"},
        // An answer belongs to its own operation.
        {"restoring after a conversion's answer",
         ElevatedOperation::Restore,
         {.convertWithoutBackup = true},
         uncheckedBackup,
         false,
         false,
         "backup-unchecked"},
        {"importing the registry",
         ElevatedOperation::ImportRegistry,
         {.convertWithoutBackup = true, .restoreUnchecked = true},
         [](MemoryPlatform& os) { testing::installOriginals(os); },
         false,
         false,
         ""},
    };
    const auto levels = cl::levelSpellings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        testing::addPayloads(os);
        c.setUp(os);
        std::wstring parameters;
        std::string childReason = "(not run)";
        os.setElevatedChild([&](const std::wstring& given) {
            parameters = given;
            const auto parsed = cl::parseArguments(argumentsOf(given), levels,
                                                   [](const std::wstring& p) { return p; });
            const auto* request = std::get_if<cl::CommandRequest>(&parsed);
            if (!request) return ElevatedRun{ElevatedRunStatus::Finished, 0, 2};
            const cl::CommandReport report =
                cl::runCommand(*request, {os.platform(), testing::payloadCatalogue()});
            childReason = test_reasons::codeOf(report.reason);
            return ElevatedRun{ElevatedRunStatus::Finished, 0,
                               static_cast<std::uint32_t>(report.exitCode)};
        });

        const RetryOutcome outcome = retryElevated(os, c.operation, kGameDir, 11, c.answers);

        EXPECT_EQ(outcome.status, RetryStatus::Finished);
        EXPECT_EQ(has(parameters, L"--no-backup-ok"), c.noBackupOk) << parameters;
        EXPECT_EQ(has(parameters, L"--unchecked-ok"), c.uncheckedOk) << parameters;
        EXPECT_EQ(childReason, c.reason);
    }
}

}  // namespace
}  // namespace korvelle::elevation

// The JSON's "failure": what a run that was not done stopped at (its kind,
// the file and the system's code where known), null when done.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "command_line/command_report.h"
#include "command_line/command_runner.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"

namespace korvelle::command_line {
namespace {

using platform::memory::FileLock;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
using platform::memory::RegistryDenial;
using switching::testing::installAtLevel;
using switching::testing::installOriginals;
using switching::testing::kGameDir;
namespace error = platform::error;

// Each row prepares an in-memory platform, names a command and says which "failure" the JSON must
// then hold. The one test runs every row through runCommand, turns the report into JSON text,
// parses that text again and compares the object with the row. Each row gets a MemoryPlatform of
// its own, so a lock, a denial or a failing call set up for one cannot reach the next.
struct Case {
    const char* name;
    std::function<void(MemoryPlatform&)> setUp;
    CommandKind command;
    // Stays -1 in the rows whose command takes no level; the loop hands it to the request as it
    // is.
    int level = -1;
    bool start = false;
    // The failure expected; kind nullptr: null.
    const char* kind = nullptr;
    // Left empty, file and code are still checked: the JSON must then hold null for them, so a row
    // cannot leave out a value that is given.
    std::optional<std::string> file = std::nullopt;
    std::optional<platform::ErrorCode> code = std::nullopt;
};

TEST(JsonFailure, SaysWhatStoppedTheRun) {
    const Case cases[] = {
        {.name = "done",
         .setUp = [](MemoryPlatform& os) { installOriginals(os); },
         .command = CommandKind::To,
         .level = 7},
        {.name = "a game file refused",
         .setUp =
             [](MemoryPlatform& os) {
                 // Starting at level 9 and going to 12 makes the run write game files, so that it
                 // reaches the refused STORM.DLL.
                 installAtLevel(os, 9);
                 os.failOn(FileOp::WriteNewFile, L"STORM.DLL", error::kAccessDenied);
             },
         .command = CommandKind::To,
         .level = 12,
         .kind = "game-files",
         .file = "STORM.DLL",
         .code = error::kAccessDenied},
        {.name = "no backup, not said yes to",
         .setUp =
             [](MemoryPlatform& os) {
                 installOriginals(os);
                 // A plain file takes the name of the backup folder, so the folder cannot be made.
                 // The request below never sets noBackupOk, and so the run stops here instead of
                 // going on without a backup.
                 os.addFile(kGameDir + L"备份", "not a folder");
             },
         .command = CommandKind::To,
         .level = 7,
         .kind = "backup",
         .code = error::kAlreadyExists},
        {.name = "the game running at the restore",
         .setUp =
             [](MemoryPlatform& os) {
                 installAtLevel(os, 3);
                 // The backup holds level 5 while the game is at 3, so the restore has something
                 // to put back and gets as far as the locked executable.
                 installAtLevel(os, 5, kGameDir + L"备份\\");
                 os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
             },
         .command = CommandKind::Restore,
         .kind = "game-files",
         .file = "StarCraft.exe",
         .code = error::kSharingViolation},
        {.name = "nothing to restore",
         .setUp = [](MemoryPlatform& os) { installAtLevel(os, 3); },
         .command = CommandKind::Restore,
         .kind = "backup"},
        {.name = "the registry refused",
         .setUp =
             [](MemoryPlatform& os) {
                 installOriginals(os);
                 os.denyRegistry(L"SOFTWARE\\Blizzard Entertainment", RegistryDenial::WriteRefused);
             },
         .command = CommandKind::ImportRegistry,
         .kind = "registry",
         .code = error::kAccessDenied},
        {.name = "no game",
         .setUp = [](MemoryPlatform&) {},
         .command = CommandKind::To,
         .level = 7,
         .kind = "folder"},
        {.name = "the game not started",
         .setUp =
             [](MemoryPlatform& os) {
                 installAtLevel(os, 7);
                 // The game itself is whole; only starting it fails. The file expected is then the
                 // full path of the program, where the game-files rows expect a bare name.
                 os.setStartProgramResult(error::kAccessDenied);
             },
         .command = CommandKind::Start,
         .start = true,
         .kind = "start",
         .file = "C:\\Games\\StarCraft\\StarCraft.exe",
         .code = error::kAccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        // The payloads go in before the row's own set-up, also in the row that has no game, so
        // that "folder" is what stops that run.
        switching::testing::addPayloads(os);
        c.setUp(os);
        CommandRequest request;
        request.kind = c.command;
        request.levelIndex = c.level;
        request.gameDir = kGameDir;
        request.start = c.start;
        const CommandEnvironment environment{os.platform(), switching::testing::payloadCatalogue()};
        const auto json =
            nlohmann::json::parse(toJson(runCommand(request, environment), test_wording::words()));
        const nlohmann::json& failure = json["failure"];
        if (!c.kind) {
            EXPECT_TRUE(failure.is_null()) << failure;
            continue;
        }
        // An ASSERT leaves the whole test, so later rows are not run after it; the EXPECTs below
        // let the loop go on.
        ASSERT_TRUE(failure.is_object()) << json;
        EXPECT_EQ(failure["kind"], c.kind);
        if (c.file) {
            EXPECT_EQ(failure["file"], *c.file);
        } else {
            EXPECT_TRUE(failure["file"].is_null()) << failure;
        }
        if (c.code) {
            EXPECT_EQ(failure["system_code"], *c.code);
        } else {
            EXPECT_TRUE(failure["system_code"].is_null()) << failure;
        }
    }
}

}  // namespace
}  // namespace korvelle::command_line

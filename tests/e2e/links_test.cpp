// Names in the game folder that lead elsewhere, with the real program and Unix symbolic
// links standing in for junctions and Windows links: a sentinel folder outside the game
// folder must be byte for byte as it was afterwards, and the game one whole level.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

constexpr int kOriginal = 3;  // 1.11
constexpr int kTarget = 7;    // 1.14

// Every file below a folder, by its path relative to it, with its bytes.
std::map<std::wstring, std::vector<unsigned char>> contentsOf(const std::wstring& folder) {
    std::map<std::wstring, std::vector<unsigned char>> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::wstring path = entry.path().wstring();
        contents[path.substr(folder.size())] = readFileBytes(path);
    }
    return contents;
}

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        sentinel_ = freshTestFolder(L"outside");
        // Files named as the game's and as a backup's list, and one of no name of ours.
        for (int number = 1; number <= 5; ++number) {
            writeFileBytes(joinPath(sentinel_, kGameFileNames[static_cast<size_t>(number - 1)]),
                           readFileBytes(payloadFile(12, number)));
        }
        writeFileBytes(joinPath(sentinel_, L"Korvelle.md5"), {'k', 'e', 'e', 'p'});
        writeFileBytes(joinPath(sentinel_, L"victim.ini"),
                       {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'});
        before_ = contentsOf(sentinel_);
    }

    GameFolder makeGame(int level = kOriginal) {
        return GameFolder::create({.versionIndex = level});
    }

    json run(const GameFolder& game, const std::wstring& arguments, DWORD expectedExit) {
        const CommandRun result = runOnGame(game, L"--json " + arguments);
        EXPECT_EQ(result.exitCode, expectedExit) << arguments << ": " << result.output;
        return jsonOutput(result);
    }

    void expectSentinelUntouched() {
        EXPECT_EQ(contentsOf(sentinel_), before_) << "a file outside the game folder changed";
        EXPECT_TRUE(fileExists(joinPath(sentinel_, L"victim.ini")));
    }

    std::wstring sentinel_;
    std::map<std::wstring, std::vector<unsigned char>> before_;
};

// Case 1: 备份 is a link to another folder. The backup writes nothing there; the
// conversion goes on as for a backup that cannot be taken (1.11 is a known level's own
// files, so without asking); the restore refuses and names the link.
TEST_F(LinksTest, ALinkedBackupFolderIsNoBackup) {
    const GameFolder game = makeGame();
    makeUnixLink(game.file(L"备份"), sentinel_);

    const json converted = run(game, L"--to 1.14", 0);
    EXPECT_EQ(converted["level"], "1.14") << converted.dump();
    EXPECT_TRUE(game.holdsVersion(kTarget));
    expectSentinelUntouched();

    const json restored = run(game, L"--restore", 1);
    EXPECT_EQ(restored["reason"], "backup-link") << restored.dump();
    EXPECT_NE(restored["message"].get<std::string>().find(toUtf8(L"“备份”文件夹是一个链接")),
              std::string::npos)
        << restored.dump();
    EXPECT_TRUE(game.holdsVersion(kTarget));
    expectSentinelUntouched();
}

// Case 2: korvelle.lock is a link to a file elsewhere. Even --identify used to delete
// that file; now the lock is never opened for writing through it, and every operation
// that needs the lock refuses, naming korvelle.lock.
// Case 3: a leftover temporary that is a link. The start-up recovery used to delete the
// file it points to; now it is left alone, and every command after the start refuses,
// naming it.
TEST_F(LinksTest, ALinkedLockFileOrLeftoverTemporaryIsNeverDeletedAndRefusesTheOperation) {
    struct Case {
        const wchar_t* folder;  // one a case: a folder holding a link is not cleared again
        const wchar_t* link;
        const wchar_t* target;  // in the sentinel folder
        const char* reason;
        DWORD identifyExit;
    };
    const Case cases[] = {
        {.folder = L"lock",
         .link = L"korvelle.lock",
         .target = L"victim.ini",
         .reason = "lock-blocked",
         .identifyExit = 0},
        {.folder = L"leftover",
         .link = L"STORM.DLL.korvelle-new",
         .target = L"STORM.DLL",
         .reason = "file-link",
         .identifyExit = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.link));
        const GameFolder game = GameFolder::create({.name = c.folder, .versionIndex = kOriginal});
        makeUnixLink(game.file(c.link), joinPath(sentinel_, c.target));

        run(game, L"--identify", c.identifyExit);
        expectSentinelUntouched();

        const json refused = run(game, L"--to 1.14", 1);
        EXPECT_EQ(refused["reason"], c.reason) << refused.dump();
        EXPECT_NE(refused["message"].get<std::string>().find(toUtf8(c.link)), std::string::npos)
            << refused.dump();
        EXPECT_TRUE(game.holdsVersion(kOriginal));
        expectSentinelUntouched();
    }
}

// A game file that is a link: the conversion refuses before changing anything.
TEST_F(LinksTest, ALinkedGameFileRefusesTheConversion) {
    const GameFolder game = makeGame();
    DeleteFileW(game.gameFile(5).c_str());
    makeUnixLink(game.gameFile(5), joinPath(sentinel_, L"STORM.DLL"));

    const json refused = run(game, L"--no-backup-ok --to 1.14", 1);
    EXPECT_EQ(refused["reason"], "file-link") << refused.dump();
    EXPECT_NE(refused["message"].get<std::string>().find("STORM.DLL"), std::string::npos);
    for (int number = 1; number <= 4; ++number)
        EXPECT_TRUE(sameContents(game.gameFile(number), payloadFile(kOriginal, number)));
    expectSentinelUntouched();
}

// Case 5: a game's backup folder given as the game folder is refused, naming the game's
// folder; its copies stay as they are and no 备份\备份 appears.
TEST_F(LinksTest, ABackupFolderIsNeverTakenForTheGame) {
    const GameFolder game = makeGame();
    run(game, L"--to 1.14", 0);
    const std::wstring backup = game.file(L"备份");
    const auto copies = contentsOf(backup);

    const CommandRun result =
        runCommand(L"--json --game " + quoteArgument(backup) + L" --to 1.16.1");
    EXPECT_EQ(result.exitCode, 1u) << result.output;
    const json refused = json::parse(result.output);
    EXPECT_EQ(refused["reason"], "backup-folder");
    EXPECT_NE(refused["message"].get<std::string>().find(toUtf8(game.pathWithBackslash())),
              std::string::npos)
        << refused.dump();
    EXPECT_EQ(contentsOf(backup), copies);
    EXPECT_FALSE(directoryExists(joinPath(backup, L"备份")));
    EXPECT_TRUE(game.holdsVersion(kTarget));

    // Named through a link elsewhere, it is still that game's backup, and the
    // words name the game the link leads to.
    const std::wstring link = joinPath(freshTestFolder(L"elsewhere"), L"捷径");
    makeUnixLink(link, backup);
    const CommandRun linked = runCommand(L"--json --game " + quoteArgument(link) + L" --to 1.16.1");
    EXPECT_EQ(linked.exitCode, 1u) << linked.output;
    const json linkRefused = json::parse(linked.output);
    EXPECT_EQ(linkRefused["reason"], "backup-folder");
    EXPECT_NE(linkRefused["message"].get<std::string>().find(toUtf8(game.pathWithBackslash())),
              std::string::npos)
        << linkRefused.dump();
    EXPECT_EQ(contentsOf(backup), copies);
    EXPECT_TRUE(game.holdsVersion(kTarget));
}

// A folder named korvelle.lock cannot be a lock: refused at once, naming it.
TEST_F(LinksTest, AFolderNamedAsTheLockRefusesNamingIt) {
    const GameFolder game = makeGame();
    CreateDirectoryW(game.file(L"korvelle.lock").c_str(), nullptr);

    const json refused = run(game, L"--to 1.14", 1);
    EXPECT_EQ(refused["reason"], "lock-blocked") << refused.dump();
    EXPECT_NE(refused["message"].get<std::string>().find("korvelle.lock"), std::string::npos);
    EXPECT_TRUE(game.holdsVersion(kOriginal));
    EXPECT_TRUE(directoryExists(game.file(L"korvelle.lock")));
}

// A lock file a killed copy left (here: hidden, system and read-only) is taken over.
TEST_F(LinksTest, AStaleLockFileIsTakenOver) {
    const GameFolder game = makeGame();
    const std::wstring lock = game.file(L"korvelle.lock");
    writeFileBytes(lock, {});
    SetFileAttributesW(lock.c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);

    const json converted = run(game, L"--to 1.14", 0);
    EXPECT_EQ(converted["level"], "1.14") << converted.dump();
    EXPECT_TRUE(game.holdsVersion(kTarget));
    EXPECT_FALSE(fileExists(lock));
}

}  // namespace
}  // namespace korvelle::e2e

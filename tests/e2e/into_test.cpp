// --to LEVEL --into DIR with the real program: a new folder made from a game
// folder with a 3 MB extra archive and a maps\ folder, everything there and the
// five files at the level, the game folder byte for byte as it was; a second
// --into onto the folder now full, and a game folder with a leftover, refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/sample_game.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

// Must differ from kLevel: if both named one level, the checks of the five files could pass
// without any conversion.
constexpr int kOriginal = 3;  // 1.11
// Goes with the "1.16.1" spelled out in into(); change both together, as the payload comparisons
// use this index and the command line uses the text.
constexpr int kLevel = 12;    // 1.16.1

// Every file below folder, by its path inside it, with its bytes.
using Tree = std::map<std::wstring, std::vector<unsigned char>>;

void collect(const std::wstring& folder, const std::wstring& relative, Tree& tree) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(joinPath(folder + relative, L"*").c_str(), &found);
    // A folder that cannot be listed adds nothing, so treeOf gives an empty tree for a missing
    // folder instead of failing.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A folder gets a key of its own, ending in a backslash and with no bytes, so an empty
            // folder still counts when two trees are compared.
            tree[relative + name + L"\\"] = {};
            collect(folder, relative + name + L"\\", tree);
        } else {
            tree[relative + name] = readFileBytes(joinPath(folder, relative + name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

Tree treeOf(const std::wstring& folder) {
    Tree tree;
    collect(folder, L"", tree);
    return tree;
}

// Gives the number of names the file has on its volume: 1 for a plain copy, 2 once a hard link is
// added. A file that cannot be opened or queried gives 0, which matches neither number the tests
// expect.
DWORD linksOf(const std::wstring& path) {
    platform::win32::KernelHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                   OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return 0;
    return info.nNumberOfLinks;
}

// SetUp builds a fresh game folder and a target path for each test; into() then runs the program
// on them. The tests compare trees taken before and after a run to show what it left alone.
class IntoTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = GameFolder::create({.name = L"星际争霸", .versionIndex = kOriginal});
        std::vector<unsigned char> archive(3 * 1024 * 1024);
        // The byte goes up by 7 at each step and by 1 more at each 4096-byte block, so
        // neighbouring blocks differ: byte 0 is 0, byte 1 is 7, and byte 4096 is 28672 + 1, which
        // is 1 in the low eight bits. A block dropped or written in the wrong place nearby
        // therefore shows up in a comparison. The pattern starts again after 256 blocks, 1 MB.
        for (size_t i = 0; i < archive.size(); ++i)
            archive[i] = static_cast<unsigned char>(i * 7 + i / 4096);
        writeFileBytes(game_->file(L"StarDat.mpq"), archive);
        // CreateDirectoryW makes one level at a time, so maps has to exist before maps\replays.
        CreateDirectoryW(game_->file(L"maps").c_str(), nullptr);
        CreateDirectoryW(game_->file(L"maps\\replays").c_str(), nullptr);
        CreateDirectoryW(game_->file(L"characters").c_str(), nullptr);
        // These three files and the archive cover both treatments: the archive and the map are
        // expected as links, the replay and the character as copies.
        writeFileBytes(game_->file(L"maps\\(2)Lost Temple.scm"), {'m', 'a', 'p'});
        writeFileBytes(game_->file(L"maps\\replays\\LastReplay.rep"), {'r', 'e', 'p'});
        writeFileBytes(game_->file(L"characters\\Player.spc"), {'s', 'p', 'c'});
        // This is a path, not yet a folder: the program has to make SC116 itself, and the refused
        // and dry runs are checked by its absence.
        target_ = joinPath(freshTestFolder(L"ladder"), L"SC116");
    }

    // What is passed as more replaces the default, it does not add to it: a caller that wants
    // other options and still reads JSON has to repeat --json, and an empty string gives the plain
    // text output.
    CommandRun into(const GameFolder& game, const std::wstring& target,
                    const std::wstring& more = L"--json") {
        return runOnGame(game, L"--to 1.16.1 --into " + quoteArgument(target) + L" " + more);
    }

    // Optional because the folder is made in SetUp, after the fixture is constructed.
    std::optional<GameFolder> game_;
    std::wstring target_;
};

TEST_F(IntoTest, MakesTheNewFolderAtTheLevelAndLeavesTheGameFolderAsItWas) {
    const Tree before = treeOf(game_->path());

    const CommandRun run = into(*game_, target_);

    ASSERT_EQ(run.exitCode, 0u) << run.output << run.errors;
    const json object = jsonOutput(run);
    EXPECT_EQ(object["result"], "done");
    EXPECT_EQ(object["folder"], toUtf8(game_->pathWithBackslash()));
    EXPECT_EQ(object["into"], toUtf8(target_ + L"\\"));
    EXPECT_EQ(object["level"], "1.16.1");
    EXPECT_EQ(object["left_out"], json::array());

    // Compared as a bool, since EXPECT_EQ would print file bytes from both trees on a failure.
    EXPECT_TRUE(treeOf(game_->path()) == before) << "the game folder changed";
    for (const auto& [name, bytes] : before) {
        // The five game files are at 1.11 in the game folder and at 1.16.1 in the new one, so they
        // are left out here and compared with the payload below. Keys ending in a backslash are
        // folders and have no contents to compare.
        const bool gameFile =
            std::find_if(kGameFileNames.begin(), kGameFileNames.end(),
                         [&](const wchar_t* f) { return name == f; }) != kGameFileNames.end();
        if (gameFile || name.back() == L'\\') continue;
        EXPECT_TRUE(sameContents(joinPath(target_, name), joinPath(game_->path(), name)))
            << toUtf8(name);
    }
    // Payload files are numbered from 1 and the name array from 0: number 5 compares
    // kGameFileNames[4] with payloadFile(12, 5).
    for (int number = 1; number <= 5; ++number) {
        EXPECT_TRUE(sameContents(joinPath(target_, kGameFileNames[number - 1]),
                                 payloadFile(kLevel, number)))
            << toUtf8(kGameFileNames[number - 1]);
    }
    EXPECT_FALSE(directoryExists(joinPath(target_, L"备份")));
    EXPECT_FALSE(fileExists(joinPath(target_, L"korvelle.lock")));
    // Linked on this volume; the folders the game writes into are copies.
    EXPECT_EQ(linksOf(joinPath(target_, L"StarDat.mpq")), 2u);
    EXPECT_EQ(linksOf(joinPath(target_, L"maps\\(2)Lost Temple.scm")), 2u);
    // The replay is copied although its parent folder maps holds a linked file, so the choice is
    // not made for a top folder as a whole.
    EXPECT_EQ(linksOf(joinPath(target_, L"maps\\replays\\LastReplay.rep")), 1u);
    EXPECT_EQ(linksOf(joinPath(target_, L"characters\\Player.spc")), 1u);
    // Linked are StarDat.mpq and the map, copied are the replay and the character; the five game
    // files are in neither count.
    EXPECT_EQ(object["linked_files"], 2);
    EXPECT_EQ(object["copied_files"], 2);

    // The new folder is an installation of its own.
    const CommandRun identified = runOnGame(target_, L"--identify --json");
    EXPECT_EQ(identified.exitCode, 0u) << identified.output;
    EXPECT_EQ(jsonOutput(identified)["level"], "1.16.1");
}

TEST_F(IntoTest, ASecondIntoOntoTheFullFolderIsRefusedWithNothingChanged) {
    ASSERT_EQ(into(*game_, target_).exitCode, 0u);
    const Tree game = treeOf(game_->path());
    const Tree made = treeOf(target_);

    // Run without --json, so that the refusal comes as words for the user.
    const CommandRun again = into(*game_, target_, L"");

    EXPECT_EQ(again.exitCode, 1u) << again.output << again.errors;
    // A refusal's words are on standard error.
    EXPECT_NE(again.errors.find("不是空文件夹"), std::string::npos) << again.errors;
    // No progress line may have been printed, so the refusal came before the copying. The
    // std::string is needed: '\r' added to a bare literal would move the pointer by 13 instead of
    // joining text.
    EXPECT_EQ(again.output.find('\r' + std::string("正在复制")), std::string::npos);
    EXPECT_TRUE(treeOf(game_->path()) == game);
    EXPECT_TRUE(treeOf(target_) == made);

    // The reason code is read from the JSON form, so the refused command is run once more with
    // --json.
    const json object = jsonOutput(into(*game_, target_));
    EXPECT_EQ(object["reason"], "target-not-empty");
}

// A copy ended by force while it converts the new folder (as Task Manager or a power cut
// ends it: no clean-up, korvelle.lock left behind): the folder says what it is and is not
// touched by a start there; the same --into again removes what the cut-off copy made and
// makes the copy whole.
TEST_F(IntoTest, AKilledCopyIsDoneAgainByTheSameInto) {
    std::wstring faults = korvelleExePath();
    // Keeps the folder with its last separator and swaps the file name. With no separator, npos +
    // 1 wraps to 0 and the bare name remains.
    faults = faults.substr(0, faults.find_last_of(L"\\/") + 1) + L"korvelle_faults.exe";
    {
        // Paused before its first rename: the five new files written in the new folder.
        ScopedEnvironment pauseAt(L"KORVELLE_PAUSE_BEFORE_MOVE", L"1");
        // Both variables have to be set before the program starts, because a process gets its
        // environment at creation. The minute's pause leaves time to see the new file and end the
        // process.
        ScopedEnvironment pauseFor(L"KORVELLE_PAUSE_MS", L"60000");
        // Started directly, not through runOnGame, which hands back a finished run with its exit
        // code; this one has to be ended while it is still working.
        AppUnderTest copy(faults, game_->path(),
                          L"--game " + quoteArgument(game_->path()) + L" --to 1.16.1 --into " +
                              quoteArgument(target_));
        waitUntil([&] { return fileExists(joinPath(target_, L"STORM.DLL.korvelle-new")); },
                  L"the copy to write the new files");
        copy.terminate();
    }
    // An assertion that stops the test: without the marker the copy was not cut off midway, and
    // the checks below would mean nothing.
    ASSERT_TRUE(fileExists(joinPath(target_, L"korvelle-copy.unfinished")));
    const Tree cut = treeOf(target_);

    const CommandRun inside = runOnGame(target_, L"--identify --json");
    EXPECT_EQ(inside.exitCode, 1u) << inside.output;
    EXPECT_EQ(jsonOutput(inside)["reason"], "unfinished-copy");
    EXPECT_TRUE(treeOf(target_) == cut) << "a start inside the cut-off copy changed it";

    // The target is not empty now, yet this run has to succeed, where the same command onto a
    // finished copy is refused with target-not-empty.
    const CommandRun again = into(*game_, target_);

    ASSERT_EQ(again.exitCode, 0u) << again.output << again.errors;
    EXPECT_FALSE(fileExists(joinPath(target_, L"korvelle-copy.unfinished")));
    EXPECT_FALSE(fileExists(joinPath(target_, L"korvelle.lock")));
    for (int number = 1; number <= 5; ++number) {
        EXPECT_TRUE(sameContents(joinPath(target_, kGameFileNames[number - 1]),
                                 payloadFile(kLevel, number)))
            << toUtf8(kGameFileNames[number - 1]);
    }
    EXPECT_TRUE(sameContents(joinPath(target_, L"StarDat.mpq"), game_->file(L"StarDat.mpq")));
    const CommandRun identified = runOnGame(target_, L"--identify --json");
    EXPECT_EQ(jsonOutput(identified)["level"], "1.16.1");
}

TEST_F(IntoTest, AGameFolderWithALeftoverIsRefusedAndNoFolderMade) {
    writeFileBytes(game_->file(L"STORM.DLL.korvelle-new"), {'h', 'a', 'l', 'f'});
    const Tree before = treeOf(game_->path());

    const CommandRun run = into(*game_, target_);

    EXPECT_EQ(run.exitCode, 1u) << run.output;
    const json object = jsonOutput(run);
    EXPECT_EQ(object["reason"], "source-busy");
    // The message has to name the leftover file, so that the user knows what stands in the way.
    EXPECT_NE(object["message"].get<std::string>().find("STORM.DLL.korvelle-new"),
              std::string::npos);
    EXPECT_TRUE(treeOf(game_->path()) == before);
    EXPECT_FALSE(directoryExists(target_));
}

// Unix symbolic links stand in for Windows links: Wine shows the one to a folder as a
// reparse point and the one to a file as a plain file, which only its final path gives away.
TEST_F(IntoTest, LinksInTheGameFolderAreLeftOutNamedAndNeverFollowed) {
    // A game folder of its own, so the links are made here and not in the fixture's folder.
    const GameFolder game = GameFolder::create({.versionIndex = kOriginal});
    CreateDirectoryW(game.file(L"maps").c_str(), nullptr);
    writeFileBytes(game.file(L"maps\\real.scm"), {'m', 'a', 'p'});
    const std::wstring outside = freshTestFolder(L"outside");
    CreateDirectoryW(joinPath(outside, L"folder").c_str(), nullptr);
    writeFileBytes(joinPath(outside, L"x.ini"), {'x'});
    writeFileBytes(joinPath(outside, L"folder\\in.txt"), {'i', 'n'});
    const Tree outsideBefore = treeOf(outside);
    // Takes its arguments in the order of ln -s, the existing target first. The wait holds the
    // test until the new name can be seen through Win32, so the program does not start before the
    // link is there.
    const auto link = [](const std::wstring& target, const std::wstring& name) {
        startUnix(L"/bin/ln -s \"" + toWide(unixPathOf(target)) + L"\" \"" +
                  toWide(unixPathOf(name)) + L"\"");
        waitUntil([&] { return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES; },
                  L"the link " + name);
    };
    link(joinPath(outside, L"x.ini"), game.file(L"linked.ini"));
    link(joinPath(outside, L"folder"), game.file(L"maps\\elsewhere"));

    const CommandRun run = into(game, target_);

    ASSERT_EQ(run.exitCode, 0u) << run.output << run.errors;
    const json object = jsonOutput(run);
    // JSON arrays compare in order, so this fixes the sequence as well as the names. They are
    // relative to the game folder, and a folder ends in a backslash.
    EXPECT_EQ(object["left_out"], json::array({"linked.ini", "maps\\elsewhere\\"}));
    EXPECT_FALSE(fileExists(joinPath(target_, L"linked.ini")));
    EXPECT_FALSE(directoryExists(joinPath(target_, L"maps\\elsewhere")));
    // An ordinary file beside the link still arrives: the link is left out, not the folder holding
    // it.
    EXPECT_TRUE(fileExists(joinPath(target_, L"maps\\real.scm")));
    EXPECT_TRUE(treeOf(outside) == outsideBefore);
}

TEST_F(IntoTest, ADryRunWritesNothingAndStartRunsTheNewInstallationsGame) {
    const Tree before = treeOf(game_->path());

    const CommandRun dry = into(*game_, target_, L"--json --dry-run");

    ASSERT_EQ(dry.exitCode, 0u) << dry.output << dry.errors;
    const json planned = jsonOutput(dry);
    EXPECT_EQ(planned["dry_run"], true);
    // Bare file names are searched for because dump() escapes each backslash in a path as two.
    EXPECT_NE(planned["would_link"].dump().find("StarDat.mpq"), std::string::npos) << dry.output;
    EXPECT_NE(planned["would_copy"].dump().find("Player.spc"), std::string::npos) << dry.output;
    EXPECT_EQ(planned["would_replace"].size(), 5u);
    // The real run below needs this too: a target with files in it would be refused.
    EXPECT_FALSE(directoryExists(target_));
    EXPECT_TRUE(treeOf(game_->path()) == before);

    const CommandRun started = into(*game_, target_, L"--json --start");

    ASSERT_EQ(started.exitCode, 0u) << started.output << started.errors;
    EXPECT_EQ(jsonOutput(started)["started"], true);
    // The sample game of the new folder, at its level; the game folder's stays as it was.
    std::optional<FoundGame> game;
    // The lambda stores what it finds in game before testing it, so the window and process handle
    // are at hand once the wait ends.
    waitUntil(
        [&] { return (game = findSampleGame(joinPath(target_, L"StarCraft.exe"))).has_value(); },
        L"the new installation's sample game", kStartTimeout);
    // Read before the process is ended, since its window goes with it. The zeroed buffer leaves an
    // empty caption if the call fails.
    wchar_t caption[64] = {};
    GetWindowTextW(game->window, caption, 64);
    TerminateProcess(game->process.get(), 0);
    // TerminateProcess returns before the process is gone, and a running program keeps its
    // executable in use; the wait lets it end before later tests work on folders, but for no
    // longer than kEventTimeout.
    WaitForSingleObject(game->process.get(), static_cast<DWORD>(kEventTimeout.count()));
    EXPECT_EQ(std::wstring(caption), L"StarCraft sample 1.16.1");
    EXPECT_TRUE(treeOf(game_->path()) == before);
}

}  // namespace
}  // namespace korvelle::e2e

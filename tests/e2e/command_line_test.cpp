// The real program run with arguments, as a script runs it: no window, the exit code, the
// plain lines or one JSON object on its redirected output (UTF-8, the Chinese intact), the
// result file, and the game folder afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "digest/md5.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_file_system.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

// The tests name a level by its index, not by its printed version: beside 3 for 1.11 they use 7
// for 1.14, 9 for 1.15.1 and 12 for 1.16.1.
constexpr int kOriginal = 3;  // 1.11, the level a new game folder holds

// Reads the whole file into memory and hashes it in one update. The size is narrowed to 32 bits,
// so this helper is for files below 4 GiB and must not be pointed at the sparse executable used
// further down.
std::string md5Of(const std::wstring& path) {
    const std::vector<unsigned char> bytes = readFileBytes(path);
    digest::TDigestContext context;
    digest::DigestInit(context);
    digest::DigestUpdate(context, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    digest::TDigest out;
    digest::DigestFinal(context, out);
    return digest::DigestHex(out);
}

// Compares bytes, so the Chinese literals match only where the program wrote UTF-8. An empty part
// is found in every text, so an expectation needs real words to prove anything.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

json parseJson(const CommandRun& run) {
    // One object and nothing else on standard output, ASCII only.
    for (unsigned char c : run.output) {
        EXPECT_LT(c, 0x80) << run.output;
    }
    return jsonOutput(run);
}

// Holds no state between tests: each test makes its own folder, so conversions in one cannot
// disturb another.
class CommandLineTest : public ::testing::Test {
protected:
    // The folder name is Chinese, so every path in the output is too.
    GameFolder makeGame(std::optional<int> level = kOriginal, bool withKorvelle = false) {
        // A level of nullopt makes a folder without the game. The relative-path test repeats this
        // folder name in its command, so the two must change together.
        return GameFolder::create(
            {.name = L"星际争霸", .versionIndex = level, .withKorvelle = withKorvelle});
    }
};

TEST_F(CommandLineTest, IdentifyPrintsFolderLevelAndEachFilesDigestAndWritesNothing) {
    const GameFolder game = makeGame(7);

    const CommandRun result = runOnGame(game, L"--identify");

    EXPECT_EQ(result.exitCode, 0u) << result.errors;
    EXPECT_TRUE(contains(result.output, "游戏目录：" + toUtf8(game.pathWithBackslash()) + "\r\n"))
        << result.output;
    EXPECT_TRUE(contains(result.output, "游戏版本：1.14\r\n")) << result.output;
    // The closing bracket after 1.14 is part of this expectation, so the executable must be
    // matched to that level alone. The STORM.DLL check below leaves the bracket out and so accepts
    // further levels after 1.14.
    EXPECT_TRUE(contains(result.output,
                         "StarCraft.exe：" + md5Of(game.file(L"StarCraft.exe")) + "（1.14）"))
        << result.output;
    EXPECT_TRUE(contains(result.output, "STORM.DLL：" + md5Of(game.file(L"STORM.DLL")) + "（1.14"))
        << result.output;
    EXPECT_TRUE(result.errors.empty()) << result.errors;
    EXPECT_FALSE(directoryExists(game.file(L"备份")));
    EXPECT_TRUE(game.holdsVersion(7));
}

TEST_F(CommandLineTest, IdentifyOfAMixedInstallationIsExitCodeSix) {
    const GameFolder game = makeGame(9);
    // STORM.DLL of 1.14 beside the 1.15.1 executable.
    writeFileBytes(game.gameFile(5), readFileBytes(payloadFile(7, 5)));

    const CommandRun result = runOnGame(game, L"--json --identify");

    EXPECT_EQ(result.exitCode, 6u) << result.output;
    const json object = parseJson(result);
    EXPECT_EQ(object["result"], "mixed-or-unknown");
    EXPECT_EQ(object["reason"], "mixed-files");
    // The installation is still given a level although its files disagree, and it is the
    // executable's.
    EXPECT_EQ(object["level"], "1.15.1");
    // An assertion rather than an expectation, because indexing a const json past its end is
    // undefined. The array counts from 0 while the files are numbered from 1, so files[3] is
    // number 4, StarCraft.exe, and files[4] is number 5, STORM.DLL.
    ASSERT_EQ(object["files"].size(), 5u) << result.output;
    EXPECT_EQ(object["files"][3]["level"], "1.15.1");
    EXPECT_NE(object["files"][4]["level"], "1.15.1");
    // The list is searched as dumped text, so the check holds wherever 1.14 stands among the
    // levels that share this STORM.DLL.
    EXPECT_TRUE(contains(object["files"][4]["levels"].dump(), "1.14")) << result.output;
}

TEST_F(CommandLineTest, OutputThroughAPipeIsUtf8AndTheJsonOneObject) {
    const GameFolder game = makeGame(7);
    const std::wstring folder = L"--game " + quoteArgument(game.path());

    // The two empty arguments leave the working directory and the executable at their defaults.
    // They are spelt out only to reach the last one, which chooses the pipe.
    const CommandRun plain =
        runCommand(folder + L" --identify", {}, {}, std::chrono::seconds(60), OutputTo::Pipe);
    EXPECT_EQ(plain.exitCode, 0u);
    EXPECT_TRUE(contains(plain.output, "游戏目录：" + toUtf8(game.pathWithBackslash())))
        << plain.output;

    // This name hides the json alias for the rest of the test, which is why the level is read
    // straight from what parseJson returns.
    const CommandRun json = runCommand(folder + L" --identify --json", {}, {},
                                       std::chrono::seconds(60), OutputTo::Pipe);
    EXPECT_EQ(json.exitCode, 0u);
    EXPECT_EQ(parseJson(json)["level"], "1.14");
}

TEST_F(CommandLineTest, IdentifyWithoutGameLooksInItsOwnFolder) {
    const GameFolder game = makeGame(12, true);

    // No --game is given. The program started is the copy inside the game folder, and the folder
    // it reports must be that one.
    const CommandRun result = runCommand(L"--json --identify", {}, game.korvelleExe());

    EXPECT_EQ(result.exitCode, 0u) << result.errors;
    const json object = parseJson(result);
    EXPECT_EQ(object["command"], "identify");
    EXPECT_EQ(object["result"], "done");
    EXPECT_EQ(object["folder"], toUtf8(game.pathWithBackslash()));
    EXPECT_EQ(object["level"], "1.16.1");
    // The five files, each named with its digest and its level.
    ASSERT_EQ(object["files"].size(), 5u) << result.output;
    for (size_t i = 0; i < 5; ++i) {
        const json& file = object["files"][i];
        EXPECT_EQ(file["name"], toUtf8(kGameFileNames[i]));
        // kGameFileNames counts from 0 and gameFile from 1, so i = 0 compares the first name with
        // gameFile(1).
        EXPECT_EQ(file["md5"], md5Of(game.gameFile(static_cast<int>(i) + 1)));
        EXPECT_EQ(file["level"], "1.16.1");
        EXPECT_EQ(file["present"], true);
    }
}

TEST_F(CommandLineTest, ARelativePathToTheExecutableNamesItsFolder) {
    const GameFolder game = makeGame(9);
    // Cuts the path before its last backslash. With this as the working directory, the folder's
    // own name is enough to reach the game.
    const std::wstring parent = game.path().substr(0, game.path().find_last_of(L'\\'));

    // The path uses a forward slash and ends in the executable's name. The answer must still be
    // the full folder, written with backslashes and without the file.
    const CommandRun result =
        runCommand(L"--json --identify --game 星际争霸/StarCraft.exe", parent);

    EXPECT_EQ(result.exitCode, 0u) << result.output;
    const json object = parseJson(result);
    EXPECT_EQ(object["folder"], toUtf8(game.pathWithBackslash()));
    EXPECT_EQ(object["level"], "1.15.1");
}

// The three runs share one folder and depend on their order: the first conversion makes the
// backup, the second must leave it alone, and the restore reads it.
TEST_F(CommandLineTest, ConvertsToTwoLevelsAndRestoresTheOriginals) {
    const GameFolder game = makeGame();
    const std::wstring resultFile = game.file(L"结果.json");

    const CommandRun first =
        runOnGame(game, L"--json --result-file " + quoteArgument(resultFile) + L" --to 1.14");
    EXPECT_EQ(first.exitCode, 0u) << first.output;
    const json converted = parseJson(first);
    EXPECT_EQ(converted["command"], "to");
    EXPECT_EQ(converted["result"], "done");
    // On success the key is present and holds null. A reader of the output can therefore look it
    // up without first testing that it exists.
    EXPECT_TRUE(converted["reason"].is_null());
    EXPECT_EQ(converted["level"], "1.14");
    EXPECT_EQ(converted["message"], "转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！");
    EXPECT_TRUE(game.holdsVersion(7));
    // The result file holds the same object.
    const std::vector<unsigned char> saved = readFileBytes(resultFile);
    // Compares parsed values, not bytes, so the file and standard output may differ in spacing or
    // escapes but not in content.
    EXPECT_EQ(json::parse(saved.begin(), saved.end()), converted);
    // The first-time backup holds the originals.
    for (int number = 1; number <= 5; ++number) {
        EXPECT_TRUE(sameContents(game.file(std::wstring(L"备份\\") + kGameFileNames[number - 1]),
                                 payloadFile(kOriginal, number)))
            << number;
    }

    // The level may also be written with "sc " before it. The inner quotes keep the two words
    // together as one argument.
    const CommandRun second = runOnGame(game, L"--to \"sc 1.16.1\"");
    EXPECT_EQ(second.exitCode, 0u) << second.output << second.errors;
    EXPECT_TRUE(contains(second.output, "游戏版本：1.16.1")) << second.output;
    EXPECT_TRUE(game.holdsVersion(12));

    const CommandRun restored = runOnGame(game, L"--json --restore");
    EXPECT_EQ(restored.exitCode, 0u) << restored.output;
    const json object = parseJson(restored);
    EXPECT_EQ(object["command"], "restore");
    EXPECT_EQ(object["message"], "还原成功");
    // The folder went from 1.11 to 1.14 to 1.16.1. Coming back to 1.11 shows that the second
    // conversion did not replace the backup with the 1.14 files.
    EXPECT_TRUE(game.holdsVersion(kOriginal));
}

// Levels of short names below the test's folder, so that the game folder is
// exactly `length` characters long.
std::wstring nameForLength(std::size_t length) {
    // The added 1 is the separator between the test's folder and the name. This counts on
    // GameFolder::create placing its folder there, so the caller checks the final length.
    const std::size_t base = freshTestFolder().size() + 1;
    std::wstring name = L"长";
    while (base + name.size() < length) {
        // Each pass adds a backslash and up to 40 letters, which keeps every single name far below
        // the file system's limit of 255 characters.
        std::size_t level = std::min<std::size_t>(40, length - base - name.size() - 1);
        // One missing character could not be filled later, since a further level needs a backslash
        // and at least one letter. If 41 letters were still wanted, taking 40 would leave that
        // single character; taking 39 leaves two, which the next pass fills with a backslash and
        // one "d". For the same reason the requested length must not be exactly two more than
        // base.
        if (length - base - name.size() - 1 - level == 1) --level;
        name += L"\\" + std::wstring(level, L'd');
    }
    return name;
}

// The names in a folder, listed in the long form (the test's own listing
// stops at MAX_PATH).
std::vector<std::wstring> namesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // The prefix lifts the MAX_PATH limit but also turns off path clean-up, so the folder must be
    // absolute and written with backslashes.
    HANDLE search = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &found);
    // A folder that cannot be listed gives an empty list, not a failure, so callers check the
    // count before they rely on the names.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The order of a directory search depends on the file system. Sorting makes two listings of
    // one folder comparable with ==.
    std::sort(names.begin(), names.end());
    return names;
}

// Past MAX_PATH as below it: converted, backed up, restored and identified,
// and no korvelle.lock left by any of them.
TEST_F(CommandLineTest, AFolderPastMaxPathConvertsRestoresAndIdentifiesAndLeavesNoLock) {
    // MAX_PATH is 260 with the closing null. At 252 the folder itself still fits, but with
    // "\StarCraft.exe" it comes to 266 characters; at 300 the folder alone is past the limit.
    for (std::size_t length : {252u, 300u}) {
        SCOPED_TRACE(length);
        const GameFolder game =
            GameFolder::create({.name = nameForLength(length), .versionIndex = kOriginal});
        ASSERT_EQ(game.path().size(), length);
        const std::wstring lock = game.file(L"korvelle.lock");
        // Taken before the first run, so that the listing after --identify can be compared with
        // it. Hidden files are listed too, so a lock file left behind would show up.
        const auto before = namesIn(game.path());
        ASSERT_EQ(before.size(), 7u) << "\".\", \"..\" and the five game files";
        const CommandRun identified = runOnGame(game, L"--json --identify");
        EXPECT_EQ(identified.exitCode, 0u) << identified.output;
        EXPECT_EQ(parseJson(identified)["level"], "1.11");
        EXPECT_EQ(namesIn(game.path()), before) << "--identify wrote in the folder";

        const CommandRun converted = runOnGame(game, L"--json --to 1.16.1");
        EXPECT_EQ(converted.exitCode, 0u) << converted.output;
        EXPECT_TRUE(game.holdsVersion(12));
        EXPECT_FALSE(fileExists(lock));
        for (int number = 1; number <= 5; ++number) {
            EXPECT_TRUE(
                sameContents(game.file(std::wstring(L"备份\\") + kGameFileNames[number - 1]),
                             payloadFile(kOriginal, number)))
                << number;
        }

        const CommandRun restored = runOnGame(game, L"--json --restore");
        EXPECT_EQ(restored.exitCode, 0u) << restored.output;
        EXPECT_TRUE(game.holdsVersion(kOriginal));
        EXPECT_FALSE(fileExists(lock));
    }
}

// Windows starts no program from past MAX_PATH: the words say so, and the
// reason is its own.
TEST_F(CommandLineTest, StartingAGamePastMaxPathIsRefusedAsPathTooLong) {
    // The game is present and complete at this length, so the refusal must come from the path and
    // not from a missing file.
    const GameFolder game =
        GameFolder::create({.name = nameForLength(300), .versionIndex = kOriginal});
    const CommandRun result = runOnGame(game, L"--json --start");
    EXPECT_EQ(result.exitCode, 9u) << result.output;
    const json object = parseJson(result);
    EXPECT_EQ(object["result"], "start-failed");
    EXPECT_EQ(object["reason"], "path-too-long");
    EXPECT_TRUE(contains(object["message"], "游戏目录的路径太长")) << object["message"];
    EXPECT_FALSE(fileExists(game.file(L"korvelle.lock")));
}

// A sparse StarCraft.exe of 4.5 GB: --to refuses it at once, by name and size,
// without a byte copied; --identify cannot read it.
TEST_F(CommandLineTest, AGameExecutableOf4GiBOrMoreIsRefusedWithoutACopy) {
    const GameFolder game = makeGame();
    const std::wstring exe = game.file(L"StarCraft.exe");
    // Above 2^32, which is 4294967296, so the size no longer fits in 32 bits.
    constexpr LONGLONG kSize = 4'500'000'000;
    extendSparse(exe, kSize);

    const CommandRun converted = runOnGame(game, L"--json --no-backup-ok --to 1.16.1");
    EXPECT_EQ(converted.exitCode, 1u) << converted.output;
    const json object = parseJson(converted);
    EXPECT_EQ(object["reason"], "file-too-large");
    // 4500000000 / 1073741824 is about 4.19, so the expected 4.1 shows that the size is cut to one
    // decimal and not rounded.
    EXPECT_TRUE(contains(object["message"], "“StarCraft.exe”有 4500000000 字节（4.1 GiB）"))
        << object["message"];
    EXPECT_FALSE(directoryExists(game.file(L"备份"))) << "a copy was begun";
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(exe.c_str(), GetFileExInfoStandard, &data));
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. Here the high half is 1 and the low half 205032704, which together give
    // 4500000000.
    EXPECT_EQ((static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, kSize);
    // Five game files plus "." and "..": no backup folder, temporary file or lock may have joined
    // them.
    EXPECT_EQ(namesIn(game.path()).size(), 7u) << "a file was added";

    const CommandRun identified = runOnGame(game, L"--json --identify");
    EXPECT_EQ(identified.exitCode, 6u) << identified.output;
    const json facts = parseJson(identified);
    EXPECT_EQ(facts["reason"], "file-too-large");
    for (const json& file : facts["files"]) {
        // The right side is true for all names but StarCraft.exe. One file that is too large must
        // not stop the others from being read and reported.
        EXPECT_EQ(file["readable"], file["name"] != "StarCraft.exe") << file["name"];
    }
}

TEST_F(CommandLineTest, RestoreWithoutBackupIsNothingToRestore) {
    const GameFolder game = makeGame();
    const CommandRun result = runOnGame(game, L"--json --restore");
    // Having nothing to restore has an exit code of its own, so a script can tell it from a
    // refusal, which is 1.
    EXPECT_EQ(result.exitCode, 5u) << result.output;
    const json object = parseJson(result);
    EXPECT_EQ(object["result"], "nothing-to-restore");
    EXPECT_EQ(object["reason"], "no-backup");
    EXPECT_TRUE(game.holdsVersion(kOriginal));
}

TEST_F(CommandLineTest, ARunningGameRefusesTheConversionWithNothingChanged) {
    const GameFolder game = makeGame();
    AppUnderTest running(game.file(L"StarCraft.exe"), game.path());
    // Waits until the started game shows a window, so it is certainly running when the conversion
    // is tried. The object lives to the end of the test and is declared after the folder, so it is
    // destroyed first.
    running.waitForWindow({});

    const CommandRun result = runOnGame(game, L"--json --to 1.14");

    EXPECT_EQ(result.exitCode, 1u) << result.output;
    const json object = parseJson(result);
    EXPECT_EQ(object["result"], "refused");
    EXPECT_EQ(object["reason"], "file-in-use");
    EXPECT_EQ(object["level"], "1.11");
    EXPECT_TRUE(contains(object["message"], "没有任何改动")) << result.output;
    EXPECT_TRUE(game.holdsVersion(kOriginal));
}

TEST_F(CommandLineTest, AFolderHeldByAnotherCopyRefusesWithNothingChanged) {
    const GameFolder game = makeGame();
    {
        // This test process holds the folder's lock, as another copy of the tool would.
        platform::win32::KernelHandle lock(
            CreateFileW(game.file(platform::win32::kFolderLockFileName).c_str(),
                        GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        // Share mode 0 makes other attempts to open the lock file fail while this handle lives.
        // FILE_FLAG_DELETE_ON_CLOSE removes the file when the handle closes at the end of the
        // block, which is what releases the folder.
        ASSERT_TRUE(lock.valid()) << GetLastError();

        // --identify is refused as well, although it changes nothing. A folder being worked on by
        // another copy may hold files of two levels.
        for (const wchar_t* command : {L"--to 1.14", L"--restore", L"--identify"}) {
            const CommandRun result = runOnGame(game, std::wstring(L"--json ") + command);
            EXPECT_EQ(result.exitCode, 1u) << toUtf8(command) << result.output;
            const json object = parseJson(result);
            EXPECT_EQ(object["result"], "refused");
            EXPECT_EQ(object["reason"], "folder-locked");
            EXPECT_TRUE(contains(object["message"], "另一个 Korvelle 正在处理这个游戏目录"));
            EXPECT_TRUE(game.holdsVersion(kOriginal));
            EXPECT_FALSE(directoryExists(game.file(L"备份")));
        }
    }
    // Released: the same command goes through.
    EXPECT_EQ(runOnGame(game, L"--to 1.14").exitCode, 0u);
    EXPECT_TRUE(game.holdsVersion(7));
}

TEST_F(CommandLineTest, AFolderWithoutTheGameIsGameNotFound) {
    const GameFolder empty = makeGame(std::nullopt);
    const CommandRun result = runOnGame(empty, L"--to 1.14");
    EXPECT_EQ(result.exitCode, 3u);
    // An error's words, on standard error.
    EXPECT_TRUE(contains(result.errors, "没找到游戏目录！！")) << result.errors;
    EXPECT_TRUE(contains(result.errors, toUtf8(empty.pathWithBackslash()))) << result.errors;
    // Without --json an error goes to standard error and leaves standard output empty, so a script
    // reading the output never takes an error for a result.
    EXPECT_TRUE(result.output.empty()) << result.output;
}

// Usage errors: exit code 2, the reason on standard error, the game untouched.
struct UsageCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::wstring arguments;  // after --game
    // A part of the expected message, not the whole of it.
    std::string said;
};

// GoogleTest finds this function by its argument's namespace. Without it, a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CommandLineUsageTest : public CommandLineTest,
                             public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CommandLineUsageTest, ExitsWithTwoAndSaysWhy) {
    const GameFolder game = makeGame();
    const CommandRun result = runOnGame(game, GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2u) << result.errors;
    EXPECT_TRUE(contains(result.errors, GetParam().said)) << result.errors;
    EXPECT_TRUE(contains(result.errors, "korvelle.exe --help")) << result.errors;
    EXPECT_TRUE(result.output.empty()) << result.output;
    // This matters most for the result file that cannot be written: the command also asks for a
    // conversion, so the file has to be tried before any game file is touched.
    EXPECT_TRUE(game.holdsVersion(kOriginal));
    EXPECT_FALSE(directoryExists(game.file(L"备份")));
}

// The last case relies on Z:\no\such\folder not existing on the machine that runs the test.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineUsageTest,
    ::testing::Values(
        UsageCase{"unknown_level", L"--to 1.17", "未知的版本：1.17。可用的版本：1.08（1.08B）、"},
        UsageCase{"no_command", L"--no-backup-ok", "没有指定命令"},
        UsageCase{"two_commands", L"--identify --restore", "一次只能执行一个命令"},
        // What "C:\Games\StarCraft\" becomes: the quote swallows what follows.
        UsageCase{"quote_in_folder", L"--game \"C:\\Games\\StarCraft\\\" --identify",
                  "--game 的值含有引号"},
        UsageCase{"result_file_in_missing_folder",
                  L"--result-file Z:\\no\\such\\folder\\r.json --to 1.14", "无法写入结果文件"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, AnUnknownLevelInJsonIsOneObjectWithTheReason) {
    const GameFolder game = makeGame();
    const CommandRun result = runOnGame(game, L"--json --to 2.0");
    EXPECT_EQ(result.exitCode, 2u);
    const json object = parseJson(result);
    EXPECT_EQ(object["result"], "usage-error");
    EXPECT_EQ(object["reason"], "unknown-level");
    // The message lists the levels that can be used, in the "sc" spelling that --to accepts.
    EXPECT_TRUE(contains(object["message"], "sc 1.16.1")) << result.output;
    // With --json the error is in the object on standard output, and standard error stays empty,
    // the reverse of the plain form.
    EXPECT_TRUE(result.errors.empty()) << result.errors;
}

// Windows' spellings, in any case, are the "--" forms in the real program too.
TEST_F(CommandLineTest, SlashOptionsInAnyCaseWorkAsTheirDoubleDashForms) {
    const GameFolder game = makeGame();
    const CommandRun converted = runCommand(L"/GAME " + quoteArgument(game.path()) + L" /to 1.14");
    EXPECT_EQ(converted.exitCode, 0u) << converted.errors;
    EXPECT_TRUE(game.holdsVersion(7));

    // Here the value is joined to its option by a colon, and one command mixes a slash with a
    // single dash.
    const CommandRun identified =
        runCommand(L"/game:" + quoteArgument(game.path()) + L" -Identify /Json");
    EXPECT_EQ(identified.exitCode, 0u) << identified.errors;
    EXPECT_EQ(parseJson(identified)["level"], "1.14") << identified.output;

    // A usage error spelt the Windows way still answers in JSON.
    const CommandRun refused = runCommand(L"/json /to:9.9");
    EXPECT_EQ(refused.exitCode, 2u);
    EXPECT_EQ(parseJson(refused)["reason"], "unknown-level") << refused.output;
    EXPECT_TRUE(refused.errors.empty()) << refused.errors;

    // The expected words are spelt the same in both scripts, so this shows that /LANG: with a
    // value is accepted, not which script was used.
    const CommandRun traditional = runCommand(L"/LANG:zh-Hant /to 9.9");
    EXPECT_TRUE(contains(traditional.errors, "未知的版本")) << traditional.errors;
}

// The list of keys (command_line/json_contract.txt, copied beside the tests).
std::vector<std::string> listed(const std::string& kind) {
    // A line of the list is a kind followed by a name. Lines with fewer than two words or of
    // another kind are passed over, and the order of the file is kept because the keys are
    // compared in order.
    const std::vector<unsigned char> bytes = readFileBytes(besideTestProgram(L"json_contract.txt"));
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        // Splitting at white space also drops the carriage return of a line that ends in CR LF, so
        // it never becomes part of a name.
        std::istringstream words(line);
        std::string first, name;
        if (words >> first >> name && first == kind) names.push_back(name);
    }
    return names;
}

std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they were written. The plain json type sorts them, which
    // would hide a change of order. Only the outermost keys are collected.
    const auto object = nlohmann::ordered_json::parse(text);
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// Every form's object from the real program holds the listed keys, in order.
TEST_F(CommandLineTest, EveryObjectHoldsTheListedKeys) {
    const GameFolder game = makeGame();
    const std::vector<std::string> keys = listed("key");
    // An empty list would mean that the contract was not read, and comparisons against it would
    // say nothing useful.
    ASSERT_FALSE(keys.empty());
    const std::wstring log = joinPath(game.path(), L"k.jsonl");
    // The forms run in turn on one folder, so --to has made a backup by the time --restore needs
    // it. Successes, a dry run and usage errors are mixed on purpose: the keys must not depend on
    // the outcome, and the exit codes are not checked here.
    for (const std::wstring& arguments :
         {std::wstring(L"--identify"), std::wstring(L"--to 1.14 --dry-run"),
          std::wstring(L"--to 1.14"), std::wstring(L"--restore"),
          std::wstring(L"--to 1.14 --into ") + quoteArgument(joinPath(game.path(), L"SC2")),
          std::wstring(L"--identify --restore"), std::wstring(L"--to 9.9")}) {
        SCOPED_TRACE(toUtf8(arguments));
        const CommandRun result =
            runOnGame(game, arguments + L" --json --log " + quoteArgument(log));
        EXPECT_EQ(keysOf(result.output), keys) << result.output;
    }
    std::vector<std::string> logged = listed("log-key");
    // A line of the log starts with keys of its own, followed by the same keys as the object on
    // standard output.
    logged.insert(logged.end(), keys.begin(), keys.end());
    const std::vector<unsigned char> bytes = readFileBytes(log);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_EQ(keysOf(line), logged);
    // One line for each of the seven forms above, usage errors included. A new form in that list
    // changes this number.
    EXPECT_EQ(count, 7);

    const CommandRun version = runCommand(L"/version /json");
    EXPECT_EQ(version.exitCode, 0u);
    // The version object has a key list of its own and shares none of the checks above.
    EXPECT_EQ(keysOf(version.output), listed("version-key")) << version.output;
    EXPECT_EQ(nlohmann::json::parse(version.output)["program"], "Korvelle");
}

TEST_F(CommandLineTest, HelpListsTheCommandsAndExitCodes) {
    // Each spelling must print the help and exit with 0, so asking for help is not treated as a
    // usage error.
    for (const wchar_t* help : {L"/?", L"-h", L"--help", L"/HELP"}) {
        const CommandRun result = runCommand(help);
        EXPECT_EQ(result.exitCode, 0u) << toUtf8(help);
        EXPECT_TRUE(contains(result.output, "--import-registry")) << result.output;
        EXPECT_TRUE(contains(result.output, "退出代码：")) << result.output;
        EXPECT_TRUE(contains(result.output, "8  意外错误")) << result.output;
    }
}

}  // namespace
}  // namespace korvelle::e2e

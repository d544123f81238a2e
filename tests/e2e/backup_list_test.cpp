// The backup's list with the real program: a list that lost a line, and a backup whose
// list is gone and one of whose copies is another level's file. The restore puts back all
// five files or none, never a mix it did not say.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

constexpr int kOriginal = 3;   // 1.11
constexpr int kOther = 0;      // 1.08
constexpr int kConverted = 7;  // 1.14
constexpr int kStormDll = 5;

class BackupListTest : public ::testing::Test {
protected:
    GameFolder game_ = GameFolder::create({.versionIndex = kOriginal});

    CommandRun run(const std::wstring& arguments) {
        return runOnGame(game_, L"--json " + arguments);
    }

    // The first-time backup taken by a conversion.
    void convertWithBackup() {
        const CommandRun converted = run(L"--to 1.14");
        ASSERT_EQ(converted.exitCode, 0u) << converted.output;
        ASSERT_TRUE(game_.holdsVersion(kConverted));
    }

    std::wstring list() const { return game_.file(L"备份\\Korvelle.md5"); }
};

TEST_F(BackupListTest, AListThatLostALineRestoresAllFiveFilesOfTheirLevel) {
    convertWithBackup();
    const std::vector<unsigned char> bytes = readFileBytes(list());
    const std::string text(bytes.begin(), bytes.end());
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << text;
        const std::string line = text.substr(at, end + 2 - at);
        if (line.find(" STORM.DLL\r\n") == std::string::npos) kept += line;
        at = end + 2;
    }
    ASSERT_LT(kept.size(), text.size()) << text;
    writeFileBytes(list(), std::vector<unsigned char>(kept.begin(), kept.end()));

    const CommandRun restored = run(L"--restore");

    EXPECT_EQ(restored.exitCode, 0u) << restored.output;
    EXPECT_EQ(jsonOutput(restored)["level"], "1.11");
    EXPECT_TRUE(game_.holdsVersion(kOriginal))
        << "files differing: " << game_.filesDifferingFrom(kOriginal).size();
}

TEST_F(BackupListTest, ADeletedListWithASwappedCopyIsRestoredOnlyWithUncheckedOk) {
    convertWithBackup();
    ASSERT_TRUE(DeleteFileW(list().c_str()));
    writeFileBytes(game_.file(L"备份\\STORM.DLL"), readFileBytes(payloadFile(kOther, kStormDll)));

    const CommandRun refused = run(L"--restore");

    EXPECT_EQ(refused.exitCode, 1u) << refused.output;
    const json object = jsonOutput(refused);
    EXPECT_EQ(object["reason"], "backup-unchecked");
    EXPECT_NE(object["message"].get<std::string>().find("--unchecked-ok"), std::string::npos);
    EXPECT_TRUE(game_.holdsVersion(kConverted));

    // Asked for, every copy goes back: the mix is what the backup holds.
    const CommandRun restored = run(L"--restore --unchecked-ok");
    EXPECT_EQ(restored.exitCode, 0u) << restored.output;
    EXPECT_EQ(game_.filesDifferingFrom(kOriginal), std::vector<int>{kStormDll});
    EXPECT_TRUE(sameContents(game_.file(L"STORM.DLL"), payloadFile(kOther, kStormDll)));
}

// The executable's copy gone from 备份 (an antivirus quarantine, a tidy user): the next
// conversion used to take the "first-time" backup again over the four other copies and
// the list. Now it goes on as beside a backup that cannot be taken, writes nothing into
// 备份, and the restore refuses naming the missing copy.
TEST_F(BackupListTest, AMissingExecutableCopyIsNeverReplacedByANewBackup) {
    convertWithBackup();
    ASSERT_TRUE(DeleteFileW(game_.file(L"备份\\StarCraft.exe").c_str()));
    const std::vector<unsigned char> listBefore = readFileBytes(list());

    const CommandRun converted = run(L"--to 1.13e");

    EXPECT_EQ(converted.exitCode, 0u) << converted.output;
    const json object = jsonOutput(converted);
    EXPECT_EQ(object["backup"]["taken"], false) << converted.output;
    EXPECT_EQ(object["backup"]["reason"], "backup-damaged") << converted.output;
    EXPECT_FALSE(fileExists(game_.file(L"备份\\StarCraft.exe")));
    EXPECT_EQ(readFileBytes(list()), listBefore);
    for (int number : {1, 2, 3, 5}) {
        const std::wstring copy = game_.file(std::wstring(L"备份\\") +
                                             kGameFileNames[static_cast<std::size_t>(number - 1)]);
        EXPECT_TRUE(sameContents(copy, payloadFile(kOriginal, number))) << toUtf8(copy);
    }

    const CommandRun refused = run(L"--restore");

    EXPECT_EQ(refused.exitCode, 1u) << refused.output;
    const json restore = jsonOutput(refused);
    EXPECT_EQ(restore["reason"], "backup-damaged");
    EXPECT_NE(restore["message"].get<std::string>().find(toUtf8(L"“备份\\StarCraft.exe”")),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(restore["level"], "1.13E");
}

}  // namespace
}  // namespace korvelle::e2e

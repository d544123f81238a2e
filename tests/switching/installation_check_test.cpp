// The five installed files checked against the level the executable names:
// the facts per file, the version display and its hint, for mixes of levels.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "switching/identification.h"
#include "tests/support/game_folder.h"
#include "tests/support/wording.h"

namespace korvelle::switching {
namespace {

using platform::memory::FileLock;
using platform::memory::MemoryPlatform;
using testing::md5Of;

// Ends in a backslash because paths are built by plain concatenation with a file name; the same
// text must also come back unchanged as directoryText.
const std::wstring kDir = L"D:\\SC\\";
// File numbers 1..5 as the installer spells them.
const std::array<std::wstring, 5> kNames = {L"BATTLE.SNP", L"Patch_rt.mpq", L"STANDARD.SNP",
                                            L"StarCraft.exe", L"STORM.DLL"};

// Three levels. As real payloads do, one file repeats: STORM.DLL of 1.15 and
// 1.15.1 are the same bytes.
std::string content(std::string_view level, int number) {
    // Giving both levels one string gives them one digest, so a STORM.DLL taken from either is
    // recognised as belonging to both.
    if (number == 5 && (level == "1.15" || level == "1.15.1")) return "storm of 1.15";
    return "file " + std::to_string(number) + " of " + std::string(level);
}

// The position in this array is the level index the facts report: 0 is 1.14, 1 is 1.15, 2 is
// 1.15.1. The labels in TestTable must keep the same order.
const std::array<std::string_view, 3> kLevelNames = {"1.14", "1.15", "1.15.1"};

// Digests are held as digests[level index][file number - 1], so the executable, file number 4,
// sits in column 3. The entries handed to identifyGame are built from the same digests, which lets
// expectations refer to either.
struct TestTable {
    std::vector<std::array<std::string, 5>> digests;
    std::vector<VersionEntry> entries;
    TestTable() : digests(kLevelNames.size()) {
        for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
            for (int n = 1; n <= 5; ++n) digests[i][n - 1] = md5Of(content(kLevelNames[i], n));
        }
        const std::array<std::wstring_view, 3> labels = {L"1.14", L"1.15", L"1.15.1"};
        for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
            const auto& d = digests[i];
            // The executable's digest goes in twice: alone, as what names the level, and again in
            // its place among the five. The labels view string literals, so they stay valid after
            // the local array is gone.
            entries.push_back(VersionEntry{labels[i], d[3], {d[0], d[1], d[2], d[3], d[4]}});
        }
    }
};

// Built on the first call and shared by both tests, which only read it.
const TestTable& table() {
    static const TestTable instance;
    return instance;
}

// What one file of the folder holds.
struct Installed {
    // When a level is set, the bytes come from content() and the bytes field is ignored.
    std::optional<std::string> level = std::nullopt;  // that level's payload; nullopt: `bytes`
    std::string bytes = "bytes of no level";
    bool missing = false;
    bool locked = false;  // held open without sharing: cannot be read
};
Installed of(std::string_view level) { return Installed{.level = std::string(level)}; }
// The bytes do not matter here, since a missing file is skipped before anything is added to the
// folder.
const Installed kMissing{.bytes = "", .missing = true};
// The default bytes equal no content() string, so their digest belongs to no level.
const Installed kUnknown{};

struct Mix {
    const char* name;
    // A number absent from the map gets its 1.15.1 payload, so an empty map means a complete
    // 1.15.1 folder.
    std::map<int, Installed> files;  // file number -> what differs from 1.15.1
    std::wstring versionText;
    std::wstring versionHint;
};

// The executable decides the version, and the other files are counted against it. In "two_of_1.14"
// file 4 stays at 1.15.1, so files 2 and 5 give a count of 2 and two hint lines, in file number
// order, with CRLF between them but not after the last. With an unknown executable there is no
// count, and the hint lists all five files, unless none is recognised or unreadable:
// "nothing_known" has a missing file and still expects an empty hint.
const Mix kMixes[] = {
    {"all_matching", {}, L"1.15.1", L""},
    {"two_of_1.14",
     {{2, of("1.14")}, {5, of("1.14")}},
     L"1.15.1（2 个文件不符，转换即可修复）",
     L"Patch_rt.mpq：1.14\r\nSTORM.DLL：1.14"},
    {"missing", {{1, kMissing}}, L"1.15.1（1 个文件不符，转换即可修复）", L"BATTLE.SNP：缺失"},
    {"unknown_bytes",
     {{2, kUnknown}},
     L"1.15.1（1 个文件不符，转换即可修复）",
     L"Patch_rt.mpq：未知"},
    {"empty_file",
     {{3, Installed{.bytes = ""}}},
     L"1.15.1（1 个文件不符，转换即可修复）",
     L"STANDARD.SNP：未知"},
    {"unreadable",
     {{3, Installed{.level = "1.15.1", .bytes = "", .locked = true}}},
     L"1.15.1（1 个文件不符，转换即可修复）",
     L"STANDARD.SNP：无法读取"},
    // A file shared by several levels names them all.
    {"executable_of_1.14_storm_of_1.15",
     {{1, of("1.14")}, {2, of("1.14")}, {3, of("1.14")}, {4, of("1.14")}},
     L"1.14（1 个文件不符，转换即可修复）",
     L"STORM.DLL：1.15、1.15.1"},
    {"everything_wrong",
     {{1, kMissing}, {2, of("1.14")}, {3, kUnknown}, {5, Installed{.bytes = "", .locked = true}}},
     L"1.15.1（4 个文件不符，转换即可修复）",
     L"BATTLE.SNP：缺失\r\nPatch_rt.mpq：1.14\r\nSTANDARD.SNP：未知\r\nSTORM.DLL：无法读取"},
    // An executable of no level names no level; the hint says what the others are.
    {"unknown_executable_known_others",
     {{4, kUnknown}, {5, of("1.14")}},
     L"未知",
     L"BATTLE.SNP：1.15.1\r\nPatch_rt.mpq：1.15.1\r\nSTANDARD.SNP：1.15.1\r\nStarCraft."
     L"exe：未知\r\n"
     L"STORM.DLL：1.14"},
    {"unknown_executable_unreadable_and_missing_others",
     {{1, kMissing},
      {2, kUnknown},
      {3, kUnknown},
      {4, kUnknown},
      {5, Installed{.bytes = "", .locked = true}}},
     L"未知",
     L"BATTLE.SNP：缺失\r\nPatch_rt.mpq：未知\r\nSTANDARD.SNP：未知\r\nStarCraft.exe：未知\r\n"
     L"STORM.DLL：无法读取"},
    // Nothing to tell beyond "未知": looks as it always did.
    {"nothing_known",
     {{1, kUnknown}, {2, kUnknown}, {3, kMissing}, {4, kUnknown}, {5, kUnknown}},
     L"未知",
     L""},
};

TEST(InstallationCheck, EachMixIsShownWithItsNoteAndHint) {
    for (const Mix& mix : kMixes) {
        SCOPED_TRACE(mix.name);
        MemoryPlatform os;
        for (int number = 1; number <= 5; ++number) {
            const auto it = mix.files.find(number);
            const Installed file = it == mix.files.end() ? of("1.15.1") : it->second;
            // Leaving the file out of the fresh in-memory folder is what makes it missing.
            if (file.missing) continue;
            const std::wstring path = kDir + kNames[number - 1];
            os.addFile(path, file.level ? content(*file.level, number) : file.bytes);
            if (file.locked) os.setLock(path, FileLock::ExclusiveOpen);
        }
        GameState state{kDir, false};

        const texts::IdentificationTexts texts = shown(identifyGame(state, os, table().entries));

        EXPECT_EQ(texts.versionText, mix.versionText);
        EXPECT_EQ(texts.versionHint, mix.versionHint);
        EXPECT_EQ(texts.directoryText, kDir);
    }
}

TEST(InstallationCheck, TheFactsNameEachFileItsDigestAndTheLevelsItBelongsTo) {
    MemoryPlatform os;
    // Starts from a 1.15 folder, then disturbs single files so that several outcomes appear in one
    // result.
    for (int number = 1; number <= 4; ++number)
        os.addFile(kDir + kNames[number - 1], content("1.15", number));
    // Taken from 1.15.1 on purpose: the bytes are also those of 1.15, so the file must count as
    // matching.
    os.addFile(kDir + L"STORM.DLL", content("1.15.1", 5));
    // Replaces the 1.15 payload the loop has just put at this path.
    os.addFile(kDir + L"Patch_rt.mpq", "changed");
    // The bytes underneath are still those of 1.15, but a file that cannot be read must report
    // neither a digest nor a level.
    os.setLock(kDir + L"STANDARD.SNP", FileLock::ExclusiveOpen);
    GameState state{kDir, false};

    const Identification facts = identifyGame(state, os, table().entries);

    // Index 1 is 1.15, found through the executable. The size check below is an ASSERT because the
    // loop indexes files[i] without further checks.
    ASSERT_EQ(facts.levelIndex, 1);
    ASSERT_EQ(facts.files.size(), 5u);
    struct Expected {
        std::wstring name;
        FileCheck check;
        std::string md5;
        std::vector<int> levels;
    };
    // Levels are listed by index, lowest first. STORM.DLL has {1, 2} because digests[1][4] and
    // digests[2][4] are equal.
    const Expected expected[] = {
        {L"BATTLE.SNP", FileCheck::Matches, table().digests[1][0], {1}},
        {L"Patch_rt.mpq", FileCheck::Differs, md5Of("changed"), {}},
        {L"STANDARD.SNP", FileCheck::Unreadable, "", {}},
        {L"StarCraft.exe", FileCheck::Matches, table().digests[1][3], {1}},
        {L"STORM.DLL", FileCheck::Matches, table().digests[2][4], {1, 2}},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(facts.files[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(facts.files[i].name, expected[i].name);
        EXPECT_EQ(facts.files[i].check, expected[i].check);
        EXPECT_EQ(facts.files[i].md5, expected[i].md5);
        EXPECT_EQ(facts.files[i].levels, expected[i].levels);
    }
    // Patch_rt.mpq differs and STANDARD.SNP is unreadable; an unreadable file counts as not
    // matching.
    EXPECT_EQ(facts.filesNotMatching(), 2);

    // The start-up comparison digests the executable alone and says nothing more.
    const Identification quick =
        identifyGame(state, os, table().entries, FileChecking::ExecutableOnly);
    EXPECT_EQ(quick.levelIndex, 1);
    ASSERT_EQ(quick.files.size(), 1u);
    EXPECT_EQ(quick.files[0].name, L"StarCraft.exe");
    // The folder still has two bad files, yet the text carries no note about them, because this
    // mode did not look at them.
    EXPECT_EQ(shown(quick).versionText, L"1.15");
    EXPECT_EQ(shown(quick).versionHint, L"");
}

}  // namespace
}  // namespace korvelle::switching

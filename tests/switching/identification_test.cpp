/*
 * Checks how the game folder is found, how the executable's digest becomes a version label and
 * which texts result. Two steps share one GameState: FindGameDir fills in GameDir from the tool's
 * own folder or the registry's InstallPath, then identifyGame looks for the executable there, sets
 * GameFound and completes the path. While the game is not found, chooseAndIdentify lets the user
 * pick a folder in a dialog and identifies that one. Some tests call these steps directly, others
 * go through GameSession, which also recovers a folder left in the middle of a conversion.
 */
#include "switching/identification.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/memory/memory_platform.h"
#include "switching/game_session.h"
#include "tests/support/game_folder.h"
#include "tests/support/wording.h"

namespace korvelle::switching {
namespace {

using platform::RegistryAccess;
using platform::memory::MemoryPlatform;
using platform::memory::RegistryDenial;
using testing::md5Of;

constexpr wchar_t kGameKey[] = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";
constexpr wchar_t kNotFoundText[] = L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行";
// Ends in a backslash, so the tests can append file names directly.
constexpr wchar_t kToolDir[] = L"C:\\Tools\\Korvelle\\";

// Begins with an own folder that holds no game and with no registry key, so each test adds just
// what should be found.
class IdentificationTest : public ::testing::Test {
protected:
    IdentificationTest() { os.setOwnExeDirectory(kToolDir); }

    // As the program starts: the session recovers the own folder, then finds and identifies.
    IdentificationTexts findAndIdentify() {
        GameSession session(os, os, os, os, shippedCatalogue());
        const Identification facts = session.find();
        // The session lives only for this call, so its state is copied out for the tests to
        // inspect.
        state = session.state();
        return shown(facts);
    }

    MemoryPlatform os;
    GameState state;
};

TEST(ShippedCatalogueTest, ThirteenDistinctLowercaseDigestsInButtonOrder) {
    const VersionCatalogue catalogue = shippedCatalogue();
    // Stops the test here on a wrong count, before the fixed indices below are read.
    ASSERT_EQ(catalogue.size(), static_cast<std::size_t>(kVersionCount));
    // Labels are what the version display shows; index 0, 11 and 12 differ from
    // their button captions.
    EXPECT_EQ(catalogue[0].label, L"1.08");
    // The order is that of the buttons, not of the versions: 1.13F stands at 6 and 1.13E at 11.
    EXPECT_EQ(catalogue[6].label, L"1.13F");
    EXPECT_EQ(catalogue[11].label, L"1.13E");
    EXPECT_EQ(catalogue[12].label, L"1.16.1");
    // Pins one digest to its index, so that label and digest columns shifted against each other
    // would show.
    EXPECT_EQ(catalogue[7].digest, "cfc681ff39b003492ba7bc6ba20c8650");

    std::set<std::string_view> digests;
    std::set<std::wstring_view> labels;
    for (const VersionEntry& entry : catalogue) {
        // DigestHex produces lowercase; one capital letter would never match.
        EXPECT_EQ(entry.digest.size(), 32u) << entry.digest;
        for (char c : entry.digest)
            EXPECT_TRUE(std::isxdigit(c) && !std::isupper(c)) << entry.digest;
        digests.insert(entry.digest);
        labels.insert(entry.label);
    }
    // Sets drop duplicates, so equal sizes prove that all entries differ; one repeated digest
    // would leave 12 of 13. Since a lookup takes the first match, the later of two equal entries
    // could never be named.
    EXPECT_EQ(digests.size(), catalogue.size());
    EXPECT_EQ(labels.size(), catalogue.size());
}

TEST_F(IdentificationTest, GameInOwnFolderIsFoundWithoutTouchingTheRegistry) {
    os.addFile(std::wstring(kToolDir) + L"StarCraft.exe", "some other level");
    // Names another folder, so a search that preferred the registry would end up with a different
    // GameDir.
    os.setRegistryString(kGameKey, L"InstallPath", L"D:\\Elsewhere\\");

    const IdentificationTexts texts = findAndIdentify();

    EXPECT_EQ(os.registryOpenCount(), 0u);
    EXPECT_TRUE(state.GameFound);
    EXPECT_EQ(state.GameDir, kToolDir);
    EXPECT_EQ(texts.directoryText, kToolDir);
    EXPECT_EQ(texts.directoryHint, std::optional<std::wstring>(kToolDir));
    // The content matches no catalogue digest. The game still counts as found, because that
    // depends on the executable being there and not on its level.
    EXPECT_EQ(texts.versionText, L"未知");
}

TEST_F(IdentificationTest, ExecutableSetAsideByAConversionCutShortIsPutBackAndFound) {
    // Killed mid-swap: the original executable is set aside and its new one
    // not yet in place. The registry names another installation.
    const std::wstring exe = std::wstring(kToolDir) + L"StarCraft.exe";
    os.addFile(exe + L".korvelle-old", "original level");
    os.addFile(exe + L".korvelle-new", "new level");
    // A complete installation elsewhere: if the search ran before the recovery, the own folder
    // would seem empty and this one would be taken.
    os.addFile(L"D:\\Other\\StarCraft.exe", "other installation");
    os.setRegistryString(kGameKey, L"InstallPath", L"D:\\Other\\");

    const IdentificationTexts texts = findAndIdentify();

    EXPECT_TRUE(state.GameFound);
    EXPECT_EQ(state.GameDir, kToolDir);
    EXPECT_EQ(texts.directoryText, kToolDir);
    const std::string original = "original level";
    // The set-aside original wins over the new file: it returns under its own name and the new one
    // is deleted.
    EXPECT_EQ(os.fileBytes(exe), std::vector<std::uint8_t>(original.begin(), original.end()));
    EXPECT_FALSE(os.fileExists(exe + L".korvelle-old"));
    EXPECT_FALSE(os.fileExists(exe + L".korvelle-new"));
}

TEST_F(IdentificationTest, InstallPathLocatesTheGameReadOnly) {
    struct Case {
        const wchar_t* installPath;
        // May be empty, in which case nothing is restricted; calling an empty std::function would
        // throw, hence the check in the loop.
        std::function<void(MemoryPlatform&)> restrict;
    };
    const Case cases[] = {
        {L"D:\\SC\\", nullptr},
        {L"D:\\SC", nullptr},
        // A standard user may not write under HKLM but may read.
        {L"D:\\SC",
         [](MemoryPlatform& os) {
             os.denyRegistry(kGameKey, RegistryDenial::OpenForWriteRefused);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installPath);
        // Hides the fixture's platform, so the registry contents and the count of key opens start
        // afresh for each case.
        MemoryPlatform os;
        os.setOwnExeDirectory(kToolDir);
        os.addFile(L"D:\\SC\\StarCraft.exe", "exe");
        os.setRegistryString(kGameKey, L"InstallPath", c.installPath);
        if (c.restrict) c.restrict(os);
        GameState state;

        FindGameDir(state, os, os);
        // FindGameDir keeps the path as stored and does not yet claim a game. D:\SC stays without
        // its final backslash until identifyGame adds it.
        EXPECT_EQ(state.GameDir, c.installPath);
        EXPECT_FALSE(state.GameFound);
        const IdentificationTexts texts = shown(identifyGame(state, os, shippedCatalogue()));

        EXPECT_TRUE(state.GameFound);
        EXPECT_EQ(state.GameDir, L"D:\\SC\\");
        EXPECT_EQ(texts.directoryText, L"D:\\SC\\");
        ASSERT_EQ(os.registryOpens().size(), 1u);
        // Read access is all a standard user has under HKLM; asking for more would fail in the
        // third case.
        EXPECT_EQ(os.registryOpens()[0].access, RegistryAccess::Read);
        EXPECT_FALSE(os.registryOpens()[0].create);
        // Looking for the game must leave no subkey behind.
        EXPECT_FALSE(os.registryKeyExists(std::wstring(kGameKey) + L"\\DelOpt0"));
    }
}

// A REG_EXPAND_SZ is expanded with the machine's environment before it is judged.
TEST_F(IdentificationTest, AnExpandableInstallPathIsExpandedFirst) {
    const struct {
        const wchar_t* stored;
        // The path after expansion but before identifyGame, so a final backslash is there only if
        // the stored value had one.
        std::wstring found;
    } cases[] = {
        {L"%SystemDrive%\\SC", L"D:\\SC"},
        {L"%systemdrive%\\SC\\", L"D:\\SC\\"},
        {L"D:\\SC", L"D:\\SC"},
    };
    for (const auto& c : cases) {
        // The second stored value spells the variable in lower case, as Windows ignores case in
        // variable names.
        SCOPED_TRACE(c.stored);
        MemoryPlatform os;
        os.setOwnExeDirectory(kToolDir);
        os.addFile(L"D:\\SC\\StarCraft.exe", "exe");
        os.setEnvironmentVariable(L"SystemDrive", L"D:");
        os.setRegistryExpandString(kGameKey, L"InstallPath", c.stored);
        GameState state;

        FindGameDir(state, os, os);
        EXPECT_EQ(state.GameDir, c.found);
        identifyGame(state, os, shippedCatalogue());
        EXPECT_TRUE(state.GameFound);
        EXPECT_EQ(state.GameDir, L"D:\\SC\\");
    }
}

// Every case ends with the game not found and the usual text instead of an error. Whatever cannot
// be used as an absolute path leaves GameDir at the tool's own folder.
TEST_F(IdentificationTest, RegistryProblemsAreSwallowed) {
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> setUp;
        std::wstring gameDirAfterDiscovery;
    };
    const Case cases[] = {
        {"no key", [](MemoryPlatform&) {}, kToolDir},
        {"value not a string",
         [](MemoryPlatform& os) { os.setRegistryDword(kGameKey, L"InstallPath", 1); }, kToolDir},
        {"access denied",
         [](MemoryPlatform& os) {
             os.setRegistryString(kGameKey, L"InstallPath", L"D:\\SC\\");
             os.denyRegistry(kGameKey, RegistryDenial::OpenRefused);
         },
         kToolDir},
        // The key is there without the value: an empty directory, which would be
        // the current drive's root; a relative or drive-relative one would
        // depend on the current folder. None counts.
        {"value missing", [](MemoryPlatform& os) { os.addRegistryKey(kGameKey); }, kToolDir},
        {"empty", [](MemoryPlatform& os) { os.setRegistryString(kGameKey, L"InstallPath", L""); },
         kToolDir},
        {"relative",
         [](MemoryPlatform& os) { os.setRegistryString(kGameKey, L"InstallPath", L"SC"); },
         kToolDir},
        {"drive relative",
         [](MemoryPlatform& os) { os.setRegistryString(kGameKey, L"InstallPath", L"D:SC"); },
         kToolDir},
        // A REG_SZ is taken literally, as regedit and reg.exe take it: no path.
        {"variable in a REG_SZ",
         [](MemoryPlatform& os) {
             os.setEnvironmentVariable(L"SystemDrive", L"D:");
             os.setRegistryString(kGameKey, L"InstallPath", L"%SystemDrive%\\SC");
         },
         kToolDir},
        {"REG_EXPAND_SZ naming an unset variable",
         [](MemoryPlatform& os) {
             // An unset variable stays in the text as it is, so the value does not become an
             // absolute path.
             os.setRegistryExpandString(kGameKey, L"InstallPath", L"%GamesDrive%\\SC");
         },
         kToolDir},
        {"REG_EXPAND_SZ expanding to a relative path",
         [](MemoryPlatform& os) {
             os.setEnvironmentVariable(L"GamesFolder", L"SC");
             os.setRegistryExpandString(kGameKey, L"InstallPath", L"%GamesFolder%");
         },
         kToolDir},
        {"network path",
         [](MemoryPlatform& os) {
             // A network path is absolute and therefore accepted, unlike the values before it. The
             // game is still not found, because no such file exists there.
             os.setRegistryString(kGameKey, L"InstallPath", L"\\\\nas\\games\\SC\\");
         },
         L"\\\\nas\\games\\SC\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        os.setOwnExeDirectory(kToolDir);
        // The executable really exists in D:\SC, so a case that wrongly expanded a REG_SZ or got
        // past the refused key would find the game and fail.
        os.addFile(L"D:\\SC\\StarCraft.exe", "exe");
        c.setUp(os);
        GameState state;

        FindGameDir(state, os, os);
        EXPECT_EQ(state.GameDir, c.gameDirAfterDiscovery);
        const IdentificationTexts texts = shown(identifyGame(state, os, shippedCatalogue()));

        EXPECT_FALSE(state.GameFound);
        // Later code appends file names to GameDir, so it has to end in a backslash even when no
        // game was found.
        EXPECT_EQ(state.GameDir.back(), L'\\');
        EXPECT_EQ(texts.directoryText, kNotFoundText);
        EXPECT_EQ(texts.versionText, L"");
        EXPECT_EQ(texts.directoryHint, std::nullopt);
        // The key is there afterwards exactly when the case created it: reading neither adds nor
        // removes it.
        EXPECT_EQ(os.registryKeyExists(kGameKey), std::string_view(c.name) != "no key");
    }
}

TEST_F(IdentificationTest, ExecutableNameIsMatchedWhateverItsCase) {
    // A conversion writes the name in lower case, so a converted game must still be recognised.
    os.addFile(std::wstring(kToolDir) + L"starcraft.exe", "converted");
    findAndIdentify();
    EXPECT_TRUE(state.GameFound);
}

TEST_F(IdentificationTest, DigestIsLookedUpInCatalogueOrder) {
    const std::string levelA = md5Of("level A executable");
    const std::string levelB = md5Of("level B executable");
    // Two entries with one digest: the first one names the level.
    const std::array<VersionEntry, 3> catalogue{{
        {L"A", levelA},
        {L"B", levelB},
        {L"B again", levelB},
    }};
    struct Case {
        std::string_view content;
        const wchar_t* label;
    };
    // For level B the digest is at positions 1 and 2 of the catalogue; the search stops at 1 and
    // gives B, not "B again".
    const Case cases[] = {
        {"level A executable", L"A"},
        {"level B executable", L"B"},
        {"level C executable", L"未知"},
        {"", L"未知"},  // an empty file digests to the empty-input value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // Replaces the previous round's executable, since the fixture's platform is shared by all
        // rounds.
        os.addFile(L"D:\\SC\\StarCraft.exe", c.content);
        state.GameDir = L"D:\\SC\\";
        // Only the executable exists in this folder, and it alone names the level, so the other
        // game files are left out of the check.
        EXPECT_EQ(
            shown(identifyGame(state, os, catalogue, FileChecking::ExecutableOnly)).versionText,
            c.label);
        EXPECT_TRUE(state.GameFound);
    }
}

// Brings the state to "searched and not found", the situation in which the dialog is offered. The
// base constructor has set the own folder by then, so FindGameDir has one to fall back on.
class ChooseAndIdentifyTest : public IdentificationTest {
protected:
    ChooseAndIdentifyTest() {
        os.setCurrentDirectory(L"C:\\Users\\Player");
        FindGameDir(state, os, os);
        identifyGame(state, os, shippedCatalogue());
    }
};

TEST_F(ChooseAndIdentifyTest, NotShownOnceTheGameIsFound) {
    os.addFile(L"D:\\SC\\StarCraft.exe", "exe");
    // Overrides the not-found state from the constructor.
    state = GameState{L"D:\\SC\\", true};
    // Would lead to E:\Other if the dialog were shown after all, and the state checks below would
    // notice.
    os.queueDialogAnswer(L"E:\\Other\\StarCraft.exe");

    EXPECT_EQ(chooseAndIdentify(state, os, os, shippedCatalogue()), std::nullopt);
    EXPECT_TRUE(os.dialogCalls().empty());
    EXPECT_EQ(state.GameDir, L"D:\\SC\\");
}

TEST_F(ChooseAndIdentifyTest, CancelChangesNothing) {
    const GameState before = state;
    os.queueDialogAnswer(std::nullopt);

    // A cancelled dialog and a game already found both return nullopt; the recorded dialog call
    // tells the two apart.
    EXPECT_EQ(chooseAndIdentify(state, os, os, shippedCatalogue()), std::nullopt);

    ASSERT_EQ(os.dialogCalls().size(), 1u);
    EXPECT_EQ(os.dialogCalls()[0].filter, L"starcraft.exe|starcraft.exe");
    // The dialog opens in the current directory set by the fixture, not in the tool's folder.
    EXPECT_EQ(os.dialogCalls()[0].initialDir, L"C:\\Users\\Player");
    EXPECT_EQ(state.GameDir, before.GameDir);
    EXPECT_FALSE(state.GameFound);
}

TEST_F(ChooseAndIdentifyTest, ChosenFolderWithoutTheGameKeepsAsking) {
    os.addFile(L"E:\\Empty\\readme.txt", "not the game");
    os.queueDialogAnswer(L"E:\\Empty\\readme.txt");
    os.queueDialogAnswer(std::nullopt);

    const auto texts = shown(chooseAndIdentify(state, os, os, shippedCatalogue()));
    // Unlike a cancel, a folder without the game yields texts, so the not-found message can be
    // shown again.
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->directoryText, kNotFoundText);
    EXPECT_FALSE(state.GameFound);
    // The chosen folder is kept in the state even though it holds no game.
    EXPECT_EQ(state.GameDir, L"E:\\Empty\\");

    // GameFound is still false, so the dialog appears again and uses up the queued cancel: two
    // calls, no answer left.
    chooseAndIdentify(state, os, os, shippedCatalogue());
    EXPECT_EQ(os.dialogCalls().size(), 2u);
    EXPECT_EQ(os.pendingDialogAnswers(), 0u);
}

TEST_F(ChooseAndIdentifyTest, ChosenFileNameIsNotExamined) {
    os.addFile(L"D:\\SC\\StarCraft.exe", "exe");
    // No file of this name exists. Only the folder part of the answer counts, and StarCraft.exe is
    // then looked for in it.
    os.queueDialogAnswer(L"D:\\SC\\whatever.exe");

    const auto texts = shown(chooseAndIdentify(state, os, os, shippedCatalogue()));

    ASSERT_TRUE(texts.has_value());
    EXPECT_TRUE(state.GameFound);
    EXPECT_EQ(state.GameDir, L"D:\\SC\\");
    EXPECT_EQ(texts->directoryText, L"D:\\SC\\");
    EXPECT_EQ(texts->directoryHint, std::optional<std::wstring>(L"D:\\SC\\"));
    EXPECT_EQ(texts->versionText, L"未知");
}

// A conversion cut off in a folder chosen in the dialog (the executable set
// aside) is put right before the folder is looked at.
TEST_F(ChooseAndIdentifyTest, ChosenFolderIsRecoveredBeforeItIsRead) {
    os.addFile(L"E:\\Games\\SC\\StarCraft.exe.korvelle-old", "original exe");
    os.addFile(L"E:\\Games\\SC\\StarCraft.exe.korvelle-new", "new exe");
    // A second file in the same condition shows that the recovery covers more than the executable.
    os.addFile(L"E:\\Games\\SC\\STORM.DLL.korvelle-old", "original dll");
    os.addFile(L"E:\\Games\\SC\\STORM.DLL.korvelle-new", "new dll");
    os.queueDialogAnswer(L"E:\\Games\\SC\\StarCraft.exe");

    const auto texts = shown(chooseAndIdentify(state, os, os, shippedCatalogue()));

    ASSERT_TRUE(texts.has_value());
    EXPECT_TRUE(state.GameFound);
    EXPECT_EQ(texts->directoryText, L"E:\\Games\\SC\\");
    // Looks at every file on the platform, so a leftover temporary of either kind fails the test,
    // whichever game file it belongs to.
    for (const std::wstring& name : os.fileNames())
        EXPECT_EQ(name.find(L".korvelle-"), std::wstring::npos)
            << std::string(name.begin(), name.end());
    const std::string exe = "original exe";
    EXPECT_EQ(os.fileBytes(L"E:\\Games\\SC\\StarCraft.exe"),
              std::vector<std::uint8_t>(exe.begin(), exe.end()));
}

}  // namespace
}  // namespace korvelle::switching

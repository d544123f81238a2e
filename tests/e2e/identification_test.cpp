// What the real program shows at start-up about the game beside it: the directory and the
// level named by the executable's digest, "未知" for an executable of no known level, and
// the not-found text when there is no game. Nothing here reads or writes the game's
// registry key, so these run beside other tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

const std::wstring kNotFound = L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行";
const std::wstring kUnknown = L"未知";

// What the directory and version displays show once the program is up.
struct Shown {
    std::wstring directory;
    std::wstring version;
};

// Starts the program in its folder and reads both displays. Both are set before the
// window first shows, so there is no placeholder to wait past.
Shown startAndRead(const GameFolder& folder) {
    const KorvelleWindow korvelle(folder);
    Shown shown{korvelle.directoryShown(), korvelle.versionShown()};
    // Identification never reports through a box.
    EXPECT_FALSE(tryWaitForMessageBox(korvelle.app.processId(), kAbsenceWatch).has_value());
    return shown;
}

struct LevelCase {
    const wchar_t* folderName;
    int versionIndex;
    const wchar_t* label;
};

// The rows whose label differs from their button's caption, a middle one, and a folder
// name that no ANSI code page other than 936 could carry.
const LevelCase kLevelCases[] = {
    {L"v108", 0, L"1.08"},     {L"v113f", 6, L"1.13F"},      {L"v113e", 11, L"1.13E"},
    {L"v1161", 12, L"1.16.1"}, {L"星际 争霸", 9, L"1.15.1"},
};

TEST(IdentificationTest, AGameFolderShowsItsDirectoryAndItsLevel) {
    for (const LevelCase& c : kLevelCases) {
        SCOPED_TRACE(toUtf8(c.folderName));
        const GameFolder game = GameFolder::create(
            {.name = c.folderName, .versionIndex = c.versionIndex, .withKorvelle = true});
        const Shown shown = startAndRead(game);
        EXPECT_EQ(shown.directory, game.pathWithBackslash());
        EXPECT_EQ(shown.version, c.label);
    }
}

std::vector<unsigned char> randomBytes(size_t count) {
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<unsigned char> bytes(count);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(generator));
    return bytes;
}

TEST(IdentificationTest, AnExecutableOfNoKnownLevelIsUnknown) {
    struct Case {
        const wchar_t* name;
        std::vector<unsigned char> contents;
    };
    // A known level's executable with its last byte changed must not pass for that level.
    std::vector<unsigned char> altered = readFileBytes(payloadFile(7, 4));
    altered.back() ^= 0x01;
    const Case cases[] = {
        {L"random", randomBytes(70000)},
        {L"empty", {}},
        {L"altered", altered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        const GameFolder game =
            GameFolder::create({.name = c.name, .versionIndex = 7, .withKorvelle = true});
        writeFileBytes(game.file(L"StarCraft.exe"), c.contents);
        const Shown shown = startAndRead(game);
        EXPECT_EQ(shown.directory, game.pathWithBackslash());
        EXPECT_EQ(shown.version, kUnknown);
    }
}

TEST(IdentificationTest, TheExecutableIsFoundWhateverTheCaseOfItsName) {
    const GameFolder game = GameFolder::create({.versionIndex = 10, .withKorvelle = true});
    if (!MoveFileW(game.file(L"StarCraft.exe").c_str(), game.file(L"starcraft.exe").c_str()))
        failWithLastError(L"renaming StarCraft.exe");
    const Shown shown = startAndRead(game);
    EXPECT_EQ(shown.directory, game.pathWithBackslash());
    EXPECT_EQ(shown.version, L"1.15.3");
}

TEST(IdentificationTest, TheProgramAloneShowsTheNotFoundTextAndNoLevel) {
    // The other game files without the executable are no game either.
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    if (!DeleteFileW(game.file(L"StarCraft.exe").c_str()))
        failWithLastError(L"deleting StarCraft.exe");
    const GameFolder alone = GameFolder::create({.name = L"alone", .withKorvelle = true});

    for (const GameFolder* folder : {&alone, &game}) {
        SCOPED_TRACE(toUtf8(folder->path()));
        const Shown shown = startAndRead(*folder);
        EXPECT_EQ(shown.directory, kNotFound);
        EXPECT_EQ(shown.version, L"");
        EXPECT_FALSE(directoryExists(folder->file(L"备份")));
    }
}

}  // namespace
}  // namespace korvelle::e2e

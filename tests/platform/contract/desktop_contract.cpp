#include "tests/platform/contract/desktop_contract.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/error.h"

namespace korvelle::platform::contract {
namespace {

// ERROR_DIRECTORY: a working folder that does not exist. Measured under Wine; Windows'
// value from known behaviour of CreateProcessW with a missing lpCurrentDirectory.
constexpr ErrorCode kDirectory = 267;

std::wstring upper(std::wstring text) {
    for (wchar_t& c : text)
        c = (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    return text;
}

TEST(DesktopContract, StartProgramRunsTheNamedProgramInItsWorkingFolder) {
    auto f = makeDesktopFixture();
    const std::wstring gameFolder = f->folder() + L"\\Program Files\\Game";
    f->makeFolder(gameFolder);
    const std::wstring game = gameFolder + L"\\Game.exe";
    f->putProgram(game);

    EXPECT_EQ(f->desktop().startProgram(game, gameFolder), error::kSuccess);
    EXPECT_EQ(f->ranIn(game), gameFolder);

    EXPECT_EQ(f->desktop().startProgram(f->folder() + L"\\absent.exe", f->folder()),
              error::kFileNotFound);
    const std::wstring other = f->folder() + L"\\Other\\Game.exe";
    f->makeFolder(f->folder() + L"\\Other");
    f->putProgram(other);
    EXPECT_EQ(f->desktop().startProgram(other, f->folder() + L"\\absent"), kDirectory);
    EXPECT_TRUE(f->stayedIdle(other));
}

// Past MAX_PATH the system starts no program (without the long-path
// setting): the program is there, so the path is what is too long. Such a
// path is never handed to the system, which may damage the caller's memory
// with it: the next start and the next address still work.
TEST(DesktopContract, StartProgramRefusesAPathPastMaxPathAsTooLong) {
    auto f = makeDesktopFixture();
    for (const std::size_t length : {300u, 600u, 1200u}) {
        std::wstring gameFolder = f->folder() + L"\\" + std::to_wstring(length);
        while (gameFolder.size() < length) gameFolder += L"\\" + std::wstring(40, L'g');
        f->makeFolder(gameFolder);
        const std::wstring game = gameFolder + L"\\Game.exe";
        f->putProgram(game);
        EXPECT_EQ(f->desktop().startProgram(game, gameFolder), error::kPathTooLong) << length;
        EXPECT_EQ(f->desktop().startProgram(gameFolder + L"\\absent.exe", gameFolder),
                  error::kFileNotFound)
            << length;
        EXPECT_TRUE(f->stayedIdle(game)) << length;
    }

    const std::wstring shortFolder = f->folder() + L"\\Short";
    f->makeFolder(shortFolder);
    const std::wstring game = shortFolder + L"\\Game.exe";
    f->putProgram(game);
    EXPECT_EQ(f->desktop().startProgram(game, shortFolder), error::kSuccess);
    EXPECT_EQ(f->ranIn(game), shortFolder);
    const std::wstring address = L"http://127.0.0.1:9/korvelle/long";
    EXPECT_EQ(f->desktop().openDocument(L"Open", address), error::kSuccess);
    EXPECT_TRUE(f->addressOpened(address));
}

TEST(DesktopContract, OpenDocumentHandsAnAddressToTheBrowserAndRefusesAMissingFile) {
    auto f = makeDesktopFixture();
    const std::wstring address = L"http://127.0.0.1:9/korvelle/";
    EXPECT_EQ(f->desktop().openDocument(L"Open", address), error::kSuccess);
    EXPECT_TRUE(f->addressOpened(address));

    EXPECT_EQ(f->desktop().openDocument(L"open", f->folder() + L"\\absent.txt"),
              error::kFileNotFound);
}

TEST(DesktopContract, ExploringAMissingFolderFails) {
    auto f = makeDesktopFixture();
    EXPECT_EQ(f->desktop().exploreFolder(f->folder() + L"\\absent"), error::kFileNotFound);
}

TEST(DesktopContract, CreateShortcutWritesALinkThatReadsBack) {
    auto f = makeDesktopFixture();
    const std::wstring target = L"C:\\Program Files\\Internet Explorer\\iexplore.exe";
    const std::wstring link = f->folder() + L"\\Tamsa网.lnk";

    ASSERT_EQ(f->desktop().createShortcut(target, L"http://www.tamsa.example", link, L"", L""),
              error::kSuccess);
    const auto saved = f->shortcut(link);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(upper(saved->first), upper(target));
    EXPECT_EQ(saved->second, L"http://www.tamsa.example");

    // A folder that does not exist: the save fails and says so.
    EXPECT_EQ(f->desktop().createShortcut(target, L"x", f->folder() + L"\\absent\\x.lnk", L"", L""),
              error::kShortcutNotSaved);
    EXPECT_EQ(f->shortcut(f->folder() + L"\\absent\\x.lnk"), std::nullopt);
}

// The shortcut's own name decides: a link there, whatever it leads to, is
// never written through, and a file with a second name elsewhere is not
// changed in place.
TEST(DesktopContract, CreateShortcutLeavesALinkAtItsNameAlone) {
    auto f = makeDesktopFixture();
    const std::wstring target = L"C:\\Program Files\\Internet Explorer\\iexplore.exe";
    const std::wstring outside = f->folder() + L"\\outside";
    f->makeFolder(outside);
    const std::wstring victim = outside + L"\\victim.exe";
    f->putFile(victim, "the victim");

    struct Case {
        const char* name;
        std::function<void(const std::wstring& link)> put;
        bool taken;
        ErrorCode result;
    };
    const std::vector<Case> cases = {
        {"absent", [](const std::wstring&) {}, false, error::kSuccess},
        {"plain file", [&](const std::wstring& link) { f->putFile(link, "old shortcut"); }, true,
         error::kSuccess},
        {"link to a file", [&](const std::wstring& link) { f->putLink(link, victim); }, true,
         error::kLinkRefused},
        {"hard link", [&](const std::wstring& link) { f->putHardLink(link, victim); }, true,
         error::kLinkRefused},
        {"dangling link",
         [&](const std::wstring& link) { f->putLink(link, outside + L"\\nothing.lnk"); }, true,
         error::kLinkRefused},
        {"link to a folder", [&](const std::wstring& link) { f->putLink(link, outside); }, true,
         error::kLinkRefused},
        {"folder", [&](const std::wstring& link) { f->makeFolder(link); }, false,
         error::kShortcutNotSaved},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = f->folder() + L"\\case" + std::to_wstring(n++);
        f->makeFolder(folder);
        const std::wstring link = folder + L"\\Tamsa网.lnk";
        c.put(link);
        // Wine: a link that leads nowhere is in no listing and no look-up, so
        // the name reads as free there (and is still never written through).
        const bool invisible = f->wine() && std::string(c.name) == "dangling link";
        EXPECT_EQ(f->desktop().shortcutNameTaken(link), c.taken && !invisible);
        EXPECT_EQ(f->desktop().createShortcut(target, L"http://www.tamsa.example", link, L"", L""),
                  c.result);
        EXPECT_EQ(f->fileBytes(victim), std::optional<std::string>("the victim"));
        EXPECT_EQ(f->fileBytes(outside + L"\\nothing.lnk"), std::nullopt);
        if (c.result == error::kSuccess) {
            const auto saved = f->shortcut(link);
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(upper(saved->first), upper(target));
        }
    }

    // A folder reached through a link (a redirected Desktop) is written into.
    const std::wstring redirected = f->folder() + L"\\redirected";
    f->putLink(redirected, outside);
    EXPECT_EQ(f->desktop().createShortcut(target, L"x", redirected + L"\\Tamsa网.lnk", L"", L""),
              error::kSuccess);
    EXPECT_TRUE(f->shortcut(redirected + L"\\Tamsa网.lnk").has_value());
    EXPECT_TRUE(f->fileBytes(outside + L"\\Tamsa网.lnk").has_value());
}

TEST(DesktopContract, SpecialFoldersResolveToExistingDirectories) {
    auto f = makeDesktopFixture();
    for (int csidl : {special_folder::kCommonDesktopDirectory, special_folder::kFavorites,
                      special_folder::kProgramFiles}) {
        const auto path = f->desktop().specialFolderPath(csidl);
        ASSERT_TRUE(path.has_value()) << csidl;
        ASSERT_FALSE(path->empty()) << csidl;
        EXPECT_NE(path->back(), L'\\') << csidl;
        EXPECT_TRUE(f->directoryExists(*path)) << csidl;
    }
    EXPECT_EQ(f->desktop().specialFolderPath(0x7F), std::nullopt);
}

}  // namespace
}  // namespace korvelle::platform::contract

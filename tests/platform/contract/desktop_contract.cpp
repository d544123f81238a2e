#include "tests/platform/contract/desktop_contract.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace korvelle::platform::contract {
namespace {

constexpr ErrorCode kDirectory = 267;  // ERROR_DIRECTORY: a working folder that does not exist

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

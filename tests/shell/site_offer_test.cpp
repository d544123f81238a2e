#include "shell/site_offer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"

namespace korvelle::shell {
namespace {

using platform::ErrorCode;
using platform::memory::MemoryPlatform;
using platform::memory::OpenedDocument;
namespace error = platform::error;
namespace folder = platform::special_folder;

const std::wstring kDesktop = L"C:\\Users\\Public\\Desktop";
const std::wstring kFavorites = L"C:\\Users\\me\\Favorites";
const std::wstring kDesktopLink = kDesktop + L"\\Tamsa网.lnk";
const std::wstring kFavoritesLink = kFavorites + L"\\Tamsa网.lnk";
const std::wstring kBrowser = L"C:\\Program Files\\Internet Explorer\\iexplore.exe";

// REGDB_E_CLASSNOTREG, as CoCreateInstance returns it without a shell link class.
constexpr ErrorCode kClassNotRegistered = 0x80040154;

class SiteOffer : public ::testing::Test {
protected:
    SiteOffer() {
        os.setSpecialFolder(folder::kCommonDesktopDirectory, kDesktop);
        os.setSpecialFolder(folder::kProgramFiles, L"C:\\Program Files");
        os.setSpecialFolder(folder::kFavorites, kFavorites);
        os.addDirectory(kDesktop);
        os.addDirectory(kFavorites);
    }

    ErrorCode closeAnswering(bool yes) {
        return OfferSiteShortcut(os, [&] {
            ++questions;
            return yes;
        });
    }

    MemoryPlatform os;
    int questions = 0;
};

// The question's words are the texts library's (tests/texts).
TEST_F(SiteOffer, AsksTheQuestionOnce) {
    closeAnswering(false);
    EXPECT_EQ(questions, 1);
}

// A folder that cannot be found gives no shortcut, never a drive-relative one.
TEST_F(SiteOffer, AFolderThatCannotBeFoundGetsNoShortcut) {
    for (int missing : {folder::kCommonDesktopDirectory, folder::kProgramFiles}) {
        SCOPED_TRACE(missing);
        MemoryPlatform bare;
        bare.setSpecialFolder(folder::kCommonDesktopDirectory, kDesktop);
        bare.setSpecialFolder(folder::kProgramFiles, L"C:\\Program Files");
        bare.setSpecialFolder(folder::kFavorites, kFavorites);
        bare.forgetSpecialFolder(missing);
        int asked = 0;
        EXPECT_EQ(OfferSiteShortcut(bare, [&] { return ++asked, true; }), error::kSuccess);
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(bare.shortcutRequests().empty());
    }
    os.forgetSpecialFolder(folder::kFavorites);
    EXPECT_EQ(closeAnswering(true), error::kSuccess);
    ASSERT_EQ(os.shortcutRequests().size(), 1u);
    EXPECT_EQ(os.shortcutRequests()[0].shortcutFile, kDesktopLink);
}

TEST_F(SiteOffer, ExistingDesktopShortcutSkipsTheOffer) {
    os.addFile(kDesktopLink, "link");
    EXPECT_EQ(closeAnswering(true), error::kSuccess);
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(os.shortcutRequests().empty());
    EXPECT_TRUE(os.openedDocuments().empty());
}

TEST_F(SiteOffer, FavoritesShortcutAloneDoesNotSkipTheOffer) {
    os.addFile(kFavoritesLink, "link");
    closeAnswering(false);
    EXPECT_EQ(questions, 1);
}

TEST_F(SiteOffer, YesWritesTheDesktopThenTheFavoritesShortcut) {
    EXPECT_EQ(closeAnswering(true), error::kSuccess);

    ASSERT_EQ(os.shortcutRequests().size(), 2u);
    const std::wstring files[] = {kDesktopLink, kFavoritesLink};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& request = os.shortcutRequests()[i];
        EXPECT_EQ(request.shortcutFile, files[i]);
        EXPECT_EQ(request.target, kBrowser);
        EXPECT_EQ(request.arguments, siteAddress());
        EXPECT_EQ(request.description, L"");
        EXPECT_EQ(request.workingDir, L"");
        EXPECT_TRUE(os.hasFile(files[i]));
    }
    EXPECT_TRUE(os.openedDocuments().empty());

    // The desktop shortcut now stands for "already offered".
    questions = 0;
    closeAnswering(true);
    EXPECT_EQ(questions, 0);
}

TEST_F(SiteOffer, NoOpensTheHomePageWritesNothingAndAsksAgainNextTime) {
    const auto before = os.snapshot();
    // The browser failing to start is not reported.
    os.setOpenDocumentResult(error::kFileNotFound);

    EXPECT_EQ(closeAnswering(false), error::kSuccess);
    EXPECT_EQ(closeAnswering(false), error::kSuccess);

    EXPECT_EQ(questions, 2);
    const OpenedDocument homePage{L"open", siteHomePage()};
    EXPECT_EQ(os.openedDocuments(), (std::vector<OpenedDocument>{homePage, homePage}));
    EXPECT_TRUE(os.shortcutRequests().empty());
    EXPECT_EQ(os.snapshot(), before);
}

TEST_F(SiteOffer, MissingLinkObjectEscapesAndTheNextCloseAsksAgain) {
    os.setShortcutError(kClassNotRegistered);
    EXPECT_EQ(closeAnswering(true), kClassNotRegistered);
    // It stops at the first shortcut.
    EXPECT_EQ(os.shortcutRequests().size(), 1u);

    os.setShortcutError(error::kSuccess);
    EXPECT_EQ(closeAnswering(true), error::kSuccess);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(os.hasFile(kDesktopLink));
}

TEST_F(SiteOffer, ShortcutThatCannotBeSavedIsNotReportedAndTheNextCloseAsksAgain) {
    // An all-users desktop nobody can write to: here, one that is not there.
    MemoryPlatform unwritable;
    unwritable.setSpecialFolder(folder::kCommonDesktopDirectory, kDesktop);
    unwritable.setSpecialFolder(folder::kProgramFiles, L"C:\\Program Files");
    unwritable.setSpecialFolder(folder::kFavorites, kFavorites);
    unwritable.addDirectory(kFavorites);
    int asked = 0;
    const auto yes = [&] {
        ++asked;
        return true;
    };

    EXPECT_EQ(OfferSiteShortcut(unwritable, yes), error::kSuccess);
    EXPECT_FALSE(unwritable.hasFile(kDesktopLink));
    // The Favorites shortcut is still written.
    EXPECT_TRUE(unwritable.hasFile(kFavoritesLink));
    EXPECT_TRUE(unwritable.openedDocuments().empty());

    EXPECT_EQ(OfferSiteShortcut(unwritable, yes), error::kSuccess);
    EXPECT_EQ(asked, 2);
}

// What is at a shortcut's name before the close.
enum class AtName { Nothing, File, Link, HardLink, DanglingLink, Folder };

struct NameCase {
    const char* name;
    AtName at;
    bool desktopAsks;       // at the desktop name: the question comes
    bool favoritesWritten;  // at the Favorites name, after Yes: a shortcut there
};

const NameCase kNameCases[] = {
    {.name = "nothing", .at = AtName::Nothing, .desktopAsks = true, .favoritesWritten = true},
    {.name = "file", .at = AtName::File, .desktopAsks = false, .favoritesWritten = true},
    {.name = "link", .at = AtName::Link, .desktopAsks = false, .favoritesWritten = false},
    {.name = "hard_link", .at = AtName::HardLink, .desktopAsks = false, .favoritesWritten = false},
    {.name = "dangling_link",
     .at = AtName::DanglingLink,
     .desktopAsks = false,
     .favoritesWritten = false},
    {.name = "folder", .at = AtName::Folder, .desktopAsks = true, .favoritesWritten = false},
};

const std::wstring kElsewhere = L"C:\\Games\\Other";
const std::wstring kVictim = kElsewhere + L"\\StarCraft.exe";
const std::wstring kNowhere = kElsewhere + L"\\gone.lnk";

void put(MemoryPlatform& os, AtName at, const std::wstring& name) {
    switch (at) {
        case AtName::Nothing:
            break;
        case AtName::File:
            os.addFile(name, "an older shortcut");
            break;
        case AtName::Link:
            os.addLink(name, kVictim);
            break;
        case AtName::HardLink:
            os.addHardLink(name, kVictim);
            break;
        case AtName::DanglingLink:
            os.addLink(name, kNowhere);
            break;
        case AtName::Folder:
            os.addDirectory(name);
            break;
    }
}

class ShortcutName : public SiteOffer, public ::testing::WithParamInterface<NameCase> {
protected:
    ShortcutName() { os.addFile(kVictim, "another game's executable"); }
};

// The desktop name decides whether to ask by itself: a link there counts as
// a shortcut, whatever it leads to; the file it leads to is never written.
TEST_P(ShortcutName, AtTheDesktopNameDecidesTheQuestionAndIsNeverWrittenThrough) {
    const NameCase& c = GetParam();
    put(os, c.at, kDesktopLink);
    const auto victim = os.fileBytes(kVictim);

    EXPECT_EQ(closeAnswering(true), error::kSuccess);
    EXPECT_EQ(questions, c.desktopAsks ? 1 : 0);
    EXPECT_EQ(os.fileBytes(kVictim), victim);
    EXPECT_FALSE(os.hasFile(kNowhere));
    // After Yes the Favorites shortcut is written all the same.
    EXPECT_EQ(os.hasFile(kFavoritesLink), c.desktopAsks);
}

// Yes writes the Favorites shortcut only where its name is not a link; the
// close goes on without a word either way.
TEST_P(ShortcutName, AtTheFavoritesNameIsWrittenOnlyWhereItIsNoLink) {
    const NameCase& c = GetParam();
    put(os, c.at, kFavoritesLink);
    const auto victim = os.fileBytes(kVictim);

    EXPECT_EQ(closeAnswering(true), error::kSuccess);
    EXPECT_EQ(questions, 1);
    ASSERT_TRUE(os.hasFile(kDesktopLink));
    EXPECT_EQ(os.fileBytes(kVictim), victim);
    EXPECT_FALSE(os.hasFile(kNowhere));
    EXPECT_EQ(os.fileBytes(kFavoritesLink) == os.fileBytes(kDesktopLink), c.favoritesWritten);
    EXPECT_TRUE(os.openedDocuments().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, ShortcutName, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SiteAddress, HomePageIsTheAddressWithOneTrailingSlash) {
    const std::wstring address = siteAddress();
    ASSERT_FALSE(address.empty());
    EXPECT_NE(address.back(), L'/');
    EXPECT_EQ(siteHomePage(), address + L"/");
}

}  // namespace
}  // namespace korvelle::shell

// The site shortcut offer when korvelle.exe's window closes, with the real program.
//
// The all-users desktop and Favorites belong to the whole prefix, so every test here
// starts and ends with both shortcuts removed.
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/handles.h"
#include "shell/site_offer.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/refusals.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using platform::win32::ComPtr;
using platform::win32::OleScope;

// SetUp joins this one name to both the desktop and the Favorites folder, so the program has to
// write exactly this name in each for the file checks to pass.
const wchar_t kLinkName[] = L"Tamsa网.lnk";
// Long enough for a question that is coming to have shown up.
constexpr auto kNoBoxWait = kAbsenceWatch;

// Asks for the folder's current path, not its default one, so a folder redirected in the prefix is
// still found where the program would write.
std::wstring specialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
        fail(L"SHGetFolderPathW(" + std::to_wstring(csidl) + L") failed");
    }
    return path;
}

struct ShortcutContents {
    std::wstring path;
    std::wstring arguments;
};

// Reads back what the program stored, through the shell's own link object. The order of
// declarations matters: link and persist come after ole, so they are released before it ends.
ShortcutContents readShortcut(const std::wstring& file) {
    OleScope ole;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.receive()))) {
        fail(L"no shell link object");
    }
    // The same COM object seen through its file interface: Load fills it, and link then answers
    // from what was loaded.
    ComPtr<IPersistFile> persist;
    if (FAILED(link->QueryInterface(IID_IPersistFile, persist.receive())) ||
        FAILED(persist->Load(file.c_str(), STGM_READ))) {
        fail(L"cannot load the shortcut " + file);
    }
    wchar_t path[MAX_PATH] = {};
    wchar_t arguments[1024] = {};
    // SLGP_RAWPATH returns the target as it is stored, with any environment variables left
    // unexpanded, so the comparison is with the literal text in the file.
    link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetArguments(arguments, 1024);
    return {path, arguments};
}

// Ignores case, as Windows does for file names: "C:\Program Files" equals "c:\program files". The
// comparison is ordinal, so the system's language has no influence, and -1 means the strings end
// at their null.
bool samePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

class SiteOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktopLink_ = joinPath(specialFolder(CSIDL_COMMON_DESKTOPDIRECTORY), kLinkName);
        favoritesLink_ = joinPath(specialFolder(CSIDL_FAVORITES), kLinkName);
        removeLinks();
    }
    void TearDown() override { removeLinks(); }

    void removeLinks() {
        // A shortcut that is already absent is fine. Any other error stops the test, because a
        // desktop link left behind would keep the question from appearing in the next one.
        for (const std::wstring* link : {&desktopLink_, &favoritesLink_}) {
            if (!DeleteFileW(link->c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
                failWithLastError(L"DeleteFileW(" + *link + L")");
            }
        }
    }

    // korvelle.exe alone in a fresh folder, its main window shown.
    std::pair<AppUnderTest, HWND> startKorvelle(const std::wstring& name) {
        GameFolder folder = GameFolder::create({.name = name, .withKorvelle = true});
        AppUnderTest app(folder.korvelleExe(), folder.path());
        HWND window = app.waitForWindow(kMainWindow);
        // Moving app hands its process handle to the caller. The local object is left without one,
        // so its destructor does not end the program that was just started.
        return {std::move(app), window};
    }

    // Closes the window and answers the question that must come.
    void closeAnswering(const std::wstring& name, int answer) {
        // app lives until the end of this function, so if a wait below fails, its destructor still
        // ends the program.
        auto [app, window] = startKorvelle(name);
        closeWindow(window);
        const MessageBoxWindow box = waitForMessageBox(app.processId());
        // These are EXPECTs so that a wrong text is reported but the box still gets its answer and
        // the program can close.
        EXPECT_EQ(box.caption, L"Tamsa提示您!!");
        EXPECT_EQ(box.text, L"是否在桌面上建立Tamsa网的快捷方式？");
        EXPECT_EQ(box.buttonIds, (std::vector<int>{IDYES, IDNO}));
        box.press(answer);
        // Two captioned windows close, and Yes loads COM and the shell for the
        // first time.
        EXPECT_EQ(app.waitForExit(std::chrono::seconds(20)), 0u);
    }

    std::wstring desktopLink_;
    std::wstring favoritesLink_;
};

TEST_F(SiteOfferTest, YesWritesDesktopAndFavoritesShortcutsToTheSite) {
    // The log may already hold lines from earlier runs, so the tests compare its length before and
    // after instead of expecting it empty.
    const size_t browserLines = browserLogLines().size();

    closeAnswering(L"yes", IDYES);

    // The shortcut's target is the browser itself, and the site's address is its argument, which
    // is why the two are checked separately below.
    const std::wstring browser =
        specialFolder(CSIDL_PROGRAM_FILES) + L"\\Internet Explorer\\iexplore.exe";
    for (const std::wstring& link : {desktopLink_, favoritesLink_}) {
        SCOPED_TRACE(toUtf8(link));
        // ASSERT, because readShortcut would fail on a missing file with a less direct message.
        ASSERT_TRUE(fileExists(link));
        const ShortcutContents contents = readShortcut(link);
        EXPECT_TRUE(samePath(contents.path, browser)) << toUtf8(contents.path);
        EXPECT_EQ(contents.arguments, shell::siteAddress());
    }
    EXPECT_EQ(browserLogLines().size(), browserLines) << "no browser on Yes";
}

// A link at the Favorites name leads elsewhere (here to another file): Yes
// leaves it and its target as they were, writes the desktop one and closes.
TEST_F(SiteOfferTest, YesLeavesALinkAtTheFavoritesNameAndWhatItLeadsToAlone) {
    const std::wstring outside = freshTestFolder(L"outside");
    const std::wstring victim = outside + L"\\StarCraft.exe";
    const std::vector<unsigned char> sentinel = {'s', 'e', 'n', 't', 'i', 'n', 'e', 'l'};
    writeFileBytes(victim, sentinel);
    makeUnixLink(favoritesLink_, victim);
    // Removes the planted link when the test body ends, also after a failure. That is before
    // TearDown, whose DeleteFileW then no longer meets a link at the Favorites name.
    struct Unlink {
        std::wstring path;
        ~Unlink() { removeUnixName(path); }
    } unlink{favoritesLink_};

    closeAnswering(L"linked", IDYES);

    EXPECT_TRUE(fileExists(desktopLink_));
    // Unchanged bytes show that nothing was written through the link, and a count of one shows
    // that nothing was added beside the target.
    EXPECT_EQ(readFileBytes(victim), sentinel);
    EXPECT_EQ(folderContents(outside).size(), 1u);
}

TEST_F(SiteOfferTest, DesktopShortcutPresentClosesWithoutAQuestionOrBrowser) {
    // One byte is no valid shortcut: the test expects the mere presence of a file at this name to
    // suppress the question.
    writeFileBytes(desktopLink_, {'x'});
    const size_t browserLines = browserLogLines().size();

    auto [app, window] = startKorvelle(L"present");
    closeWindow(window);

    // Passing takes the whole wait, since absence can only be seen by waiting it out. The streamed
    // text is evaluated only when the expectation fails, and then box holds a value.
    const std::optional<MessageBoxWindow> box = tryWaitForMessageBox(app.processId(), kNoBoxWait);
    EXPECT_FALSE(box.has_value()) << toUtf8(box->caption) << ": " << toUtf8(box->text);
    EXPECT_EQ(app.waitForExit(), 0u);
    EXPECT_EQ(browserLogLines().size(), browserLines);
    EXPECT_FALSE(fileExists(favoritesLink_));
}

TEST_F(SiteOfferTest, NoOpensTheHomePageWritesNothingAndTheNextCloseAsksAgain) {
    const size_t browserLines = browserLogLines().size();

    closeAnswering(L"first", IDNO);
    // Waits for the count to grow, since the browser is a separate program and may log after
    // korvelle.exe has ended. With 4 lines before, this waits for 5 and the second round for 6.
    std::vector<std::wstring> lines = waitForBrowserLogLines(browserLines + 1);
    EXPECT_EQ(lines.back(), shell::siteHomePage());
    EXPECT_FALSE(fileExists(desktopLink_));
    EXPECT_FALSE(fileExists(favoritesLink_));

    // closeAnswering itself proves that the question came again, as it fails without a box. The
    // answer No must therefore leave nothing behind that suppresses it.
    closeAnswering(L"second", IDNO);
    lines = waitForBrowserLogLines(browserLines + 2);
    EXPECT_EQ(lines.back(), shell::siteHomePage());
    EXPECT_FALSE(fileExists(desktopLink_));
}

}  // namespace
}  // namespace korvelle::e2e

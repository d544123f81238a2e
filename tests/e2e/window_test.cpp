// The main window of the real program: its controls and their layout, what it shows at
// start-up with and without a game, the file dialog of a button pressed before the game
// is found, and how an exception escaping a handler is shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "shell/site_offer.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/file_dialog.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

const std::wstring kCaption = L"Korvelle  1.08~1.16各版本合集";
// The whole caption; kMainWindow matches only its start.
const WindowMatch kFullCaptionWindow{L"TForm1", kCaption};

const std::wstring kNotFound = L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行";
const std::wstring kNoGameMessage = L"没找到游戏目录！！";

const wchar_t* const kButton = L"KorvelleFlatButton";
const wchar_t* const kLabel = L"KorvelleLabel";
const wchar_t* const kLink = L"KorvelleLinkLabel";
const wchar_t* const kGroupBox = L"KorvelleFlatGroupBox";

// The test build of the program, built beside korvelle.exe: KORVELLE_FAULT_IN names a
// handler that throws at its start, KORVELLE_FAULT_MESSAGE the exception's text.
std::wstring faultBuildPath() {
    std::wstring path = korvelleExePath();
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"korvelle_faults.exe";
}

SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

bool gameRegistryKeyPresent() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Blizzard Entertainment\\Starcraft", 0,
                      KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// korvelle.exe alone in an empty folder: it finds no game (the prefix has no game key).
struct NoGameStart : KorvelleWindow {
    NoGameStart() : NoGameStart(GameFolder::create({.name = L"nogame", .withKorvelle = true})) {}
    GameFolder folder;

private:
    explicit NoGameStart(GameFolder created)
        : KorvelleWindow(created, kFullCaptionWindow), folder(std::move(created)) {}
};

// The link shows the site's address without its scheme, then "Tamsa网".
std::wstring linkText() {
    std::wstring address = shell::siteAddress();
    const size_t scheme = address.find(L"://");
    if (scheme != std::wstring::npos) address.erase(0, scheme + 3);
    return address + L" Tamsa网";
}

struct ControlRow {
    const wchar_t* name;
    int id;
    int parentId;  // 0: the window itself
    const wchar_t* className;
    // nullptr: checked apart (the link's, or set at start-up from the identification).
    const wchar_t* text;
    int left, top, width, height;
};

// Creation order, at 96 DPI.
const ControlRow kControls[] = {
    {L"lbl1", id::lbl1, 0, kLink, nullptr, 280, 491, 118, 13},
    {L"lbl3", id::lbl3, 0, kLabel, L"游戏目录:", 16, 8, 60, 13},
    {L"lbl4", id::lbl4, 0, kLabel, L"游戏版本:", 16, 27, 59, 13},
    {L"lbl5", id::lbl5, 0, kLabel, nullptr, 80, 8, 321, 13},
    {L"lbl6", id::lbl6, 0, kLabel, nullptr, 81, 26, 272, 13},
    {L"btn1", id::btn1, 0, kButton, L"转换为 1.15.1", 227, 240, 160, 30},
    {L"btn2", id::btn2, 0, kButton, L"转换为 1.13e", 227, 288, 160, 30},
    {L"RzButton1", id::RzButton1, 0, kButton, L"转换为 1.08B", 32, 47, 160, 30},
    {L"btn3", id::btn3, 0, kButton, L"转换为 1.10", 32, 95, 160, 30},
    {L"btn4", id::btn4, 0, kButton, L"导入注册表", 227, 336, 160, 30},
    {L"btn5", id::btn5, 0, kButton, L"转换为 sc 1.16.1", 32, 335, 160, 30},
    {L"btn6", id::btn6, 0, kButton, L"转换为 1.15.3", 32, 287, 160, 30},
    {L"btn7", id::btn7, 0, kButton, L"转换为 1.14", 227, 192, 160, 30},
    {L"btn8", id::btn8, 0, kButton, L"转换为 1.11", 227, 96, 160, 30},
    {L"btn9", id::btn9, 0, kButton, L"转换为 1.13", 227, 144, 160, 30},
    {L"btn10", id::btn10, 0, kButton, L"转换为 1.12", 32, 143, 160, 30},
    {L"btn11", id::btn11, 0, kButton, L"转换为 1.09", 227, 48, 160, 30},
    {L"btn12", id::btn12, 0, kButton, L"转换为 1.15", 32, 239, 160, 30},
    {L"btn13", id::btn13, 0, kButton, L"转换为 1.13F", 32, 191, 160, 30},
    {L"rzgrpbx1", id::rzgrpbx1, 0, kGroupBox, L"注意", 32, 408, 353, 78},
    {L"lbl2", id::lbl2, id::rzgrpbx1, kLabel,
     L"在使用前请将本工具放置到《星际争霸》的根目录下,\r\n或者在运行的时候手动指定根目录。", 16, 16,
     329, 57},
    {L"RzButton2", id::RzButton2, 0, kButton, L"还原最初版本", 32, 377, 153, 25},
    {L"btn14", id::btn14, 0, kButton, L"运行星际", 224, 377, 153, 25},
};

TEST(MainWindowTest, EveryControlHasItsClassTextPlaceAndSize) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const KorvelleWindow korvelle(game, kFullCaptionWindow);
    const HWND window = korvelle.window;
    waitForText(korvelle.versionDisplay(), L"1.15.1");

    const std::vector<ChildWindow> direct = directChildWindows(window);
    std::vector<int> directIds;
    for (const ChildWindow& child : direct) directIds.push_back(child.id);

    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(toUtf8(row.name));
        const ChildWindow control = findChildById(window, row.id);
        EXPECT_EQ(control.className, row.className);
        if (row.text) {
            EXPECT_EQ(control.text, row.text);
        }
        EXPECT_EQ(control.parent, row.parentId ? findChildById(window, row.parentId).hwnd : window);
        EXPECT_EQ(control.rect.left, row.left);
        EXPECT_EQ(control.rect.top, row.top);
        EXPECT_EQ(control.width(), row.width);
        EXPECT_EQ(control.height(), row.height);
        EXPECT_TRUE(control.visible);
        // Buttons are tab stops; labels and the group box are not.
        EXPECT_EQ((control.style & WS_TABSTOP) != 0, row.className == kButton);
    }
    EXPECT_EQ(windowText(findChildById(window, id::lbl1).hwnd), linkText());
    // Nothing more than the table.
    EXPECT_EQ(childWindows(window).size(), std::size(kControls))
        << toUtf8(describeChildren(window));
}

TEST(MainWindowTest, WindowIsAFixedDialogCentredOnTheDesktop) {
    NoGameStart start;
    const HWND window = start.window;

    const std::wstring caption = windowText(window);
    // A sample build says so after the caption.
    EXPECT_TRUE(caption == kCaption || caption.rfind(kCaption + L"  [", 0) == 0) << toUtf8(caption);
    const SIZE client = clientSize(window);
    EXPECT_EQ(client.cx, 403);
    EXPECT_EQ(client.cy, 513);

    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);  // no icon in the title bar

    RECT outer{};
    GetWindowRect(window, &outer);
    const int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int expectedLeft =
        desktopLeft +
        std::max<int>(0, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - (outer.right - outer.left)) / 2);
    const int expectedTop =
        desktopTop +
        std::max<int>(0, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - (outer.bottom - outer.top)) / 2);
    EXPECT_EQ(outer.left, expectedLeft);
    EXPECT_EQ(outer.top, expectedTop);

    // The taskbar entry is the application window, titled with the application title and
    // owning the main window.
    const HWND owner = GetWindow(window, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(windowClassName(owner), L"TApplication");
    EXPECT_EQ(windowText(owner), L"Korvelle");
}

TEST(MainWindowTest, StartInTheGameFolderShowsTheDirectoryAndTheLevel) {
    const GameFolder game = GameFolder::create({.versionIndex = 7, .withKorvelle = true});
    const KorvelleWindow korvelle(game, kFullCaptionWindow);

    // Both are set before the window is first shown: no "lbl5" placeholder to wait past.
    EXPECT_EQ(korvelle.directoryShown(), game.pathWithBackslash());
    EXPECT_EQ(korvelle.versionShown(), L"1.14");
    EXPECT_FALSE(tryWaitForMessageBox(korvelle.app.processId(), kAbsenceWatch).has_value());
}

// --lang zh-Hant alone: the window in Traditional Chinese on any system.
TEST(MainWindowTest, LangZhHantShowsTheTraditionalWindow) {
    const GameFolder game = GameFolder::create({.versionIndex = 7, .withKorvelle = true});
    AppUnderTest app(game.korvelleExe(), game.path(), L"--lang=zh-Hant");
    const HWND window = app.waitForWindow({L"TForm1", L"Korvelle  1.08~1.16各版本合輯"});
    EXPECT_EQ(windowText(findChildById(window, id::btn4).hwnd), L"匯入登錄檔");
    EXPECT_EQ(windowText(findChildById(window, id::lbl6).hwnd), L"1.14");
}

TEST(MainWindowTest, StartWithoutAGameShowsTheNotFoundTextAndNoLevel) {
    ASSERT_FALSE(gameRegistryKeyPresent()) << "the prefix holds the game's registry key";
    NoGameStart start;

    EXPECT_EQ(windowText(findChildById(start.window, id::lbl5).hwnd), kNotFound);
    EXPECT_EQ(windowText(findChildById(start.window, id::lbl6).hwnd), L"");
    EXPECT_FALSE(directoryExists(joinPath(start.folder.path(), L"备份")));
}

// Which buttons ask for the game, and which box follows a cancelled dialog, are the
// native window-branch table's (tests/operations): here the real dialog and box.
TEST(MainWindowTest, ButtonBeforeTheGameIsFoundOpensTheDialogAndCancelDoesNothingElse) {
    NoGameStart start;
    clickButton(findChildById(start.window, id::btn1).hwnd);
    const FileDialogWindow dialog = waitForFileDialog(start.app.processId());
    EXPECT_EQ(dialog.fileTypes(), std::vector<std::wstring>{L"starcraft.exe"});
    dialog.cancel();
    const MessageBoxWindow box = waitForMessageBox(start.app.processId());
    EXPECT_EQ(box.text, kNoGameMessage);
    EXPECT_EQ(box.caption, L"Korvelle");
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(box.buttonIds, std::vector<int>{IDOK});
    box.press(IDOK);
    EXPECT_EQ(windowText(findChildById(start.window, id::lbl5).hwnd), kNotFound);
    // Nothing was started or written: the folder holds only the program.
    EXPECT_FALSE(directoryExists(joinPath(start.folder.path(), L"备份")));
    EXPECT_EQ(topLevelWindowsOf(start.app.processId()).size(), 2u);  // taskbar entry + window
}

TEST(MainWindowTest, ChoosingTheGameInTheDialogShowsItsDirectoryAndLevel) {
    NoGameStart start;
    const GameFolder game = GameFolder::create({.name = L"chosen", .versionIndex = 3});

    // The restore button: without a backup it changes nothing once the game is found.
    clickButton(findChildById(start.window, id::RzButton2).hwnd);
    waitForFileDialog(start.app.processId()).choose(game.gameFile(4));

    waitForText(findChildById(start.window, id::lbl5).hwnd, game.pathWithBackslash());
    EXPECT_EQ(windowText(findChildById(start.window, id::lbl6).hwnd), L"1.11");
    // Found now: the next button acts without asking again.
    clickButton(findChildById(start.window, id::RzButton2).hwnd);
    EXPECT_FALSE(tryWaitForFileDialog(start.app.processId(), kAbsenceWatch).has_value());
    EXPECT_FALSE(tryWaitForMessageBox(start.app.processId(), kAbsenceWatch).has_value());
}

TEST(MainWindowTest, TheLinkOpensTheHomePage) {
    NoGameStart start;
    clickButton(findChildById(start.window, id::lbl1).hwnd);
    EXPECT_EQ(waitForBrowserLogLines(1), std::vector<std::wstring>{shell::siteHomePage()});
    EXPECT_FALSE(tryWaitForMessageBox(start.app.processId(), kAbsenceWatch).has_value());
}

// The exception's text, as the error box must show it: a period is appended when the last
// character sorts after ".".
struct FaultCase {
    const char* handler;
    int buttonId;  // 0: the handler runs at start-up
    const wchar_t* message;
    const wchar_t* shown;
};

class EscapingExceptionTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(EscapingExceptionTest, ShowsTheErrorBoxAndTheWindowStays) {
    const FaultCase& c = GetParam();
    const GameFolder folder = GameFolder::create({.name = L"faults"});
    ScopedEnvironment handler(L"KORVELLE_FAULT_IN", toWide(c.handler));
    ScopedEnvironment message(L"KORVELLE_FAULT_MESSAGE", c.message);
    AppUnderTest app(faultBuildPath(), folder.path());

    HWND window = nullptr;
    if (c.buttonId) {
        window = app.waitForWindow(kFullCaptionWindow);
        clickButton(findChildById(window, c.buttonId).hwnd);
    }
    const MessageBoxWindow box = waitForMessageBox(app.processId(), kStartTimeout);
    EXPECT_EQ(box.text, c.shown);
    EXPECT_EQ(box.caption, L"Korvelle");
    EXPECT_EQ(iconColour(box), IconColour::Stop);
    EXPECT_EQ(box.buttonIds, std::vector<int>{IDOK});
    box.press(IDOK);

    // The program goes on: the window is there (after FormCreate, still with its initial
    // texts) and answers.
    if (!window) window = app.waitForWindow(kFullCaptionWindow);
    EXPECT_TRUE(app.isRunning());
    EXPECT_TRUE(IsWindowVisible(window));
    if (!c.buttonId) {
        EXPECT_EQ(windowText(findChildById(window, id::lbl5).hwnd), L"lbl5");
    }
    clickButton(findChildById(window, id::btn14).hwnd);
    waitForFileDialog(app.processId()).cancel();
}

INSTANTIATE_TEST_SUITE_P(Handlers, EscapingExceptionTest,
                         ::testing::Values(FaultCase{.handler = "FormCreate",
                                                     .buttonId = 0,
                                                     .message = L"start-up failed",
                                                     .shown = L"start-up failed."},
                                           FaultCase{
                                               .handler = "btn4Click",
                                               .buttonId = id::btn4,
                                               .message = L"Failed to set data for 'InstallPath'",
                                               .shown = L"Failed to set data for 'InstallPath'"},
                                           FaultCase{.handler = "RzButton1Click",
                                                     .buttonId = id::btn1,
                                                     .message = L"already ends.",
                                                     .shown = L"already ends."},
                                           FaultCase{.handler = "RzButton2Click",
                                                     .buttonId = id::RzButton2,
                                                     .message = L"stop!",
                                                     .shown = L"stop!"}));

TEST(MainWindowTest, AnExceptionInTheCloseQueryKeepsTheWindowOpen) {
    const GameFolder folder = GameFolder::create({.name = L"closefault"});
    ScopedEnvironment handler(L"KORVELLE_FAULT_IN", L"FormCloseQuery");
    ScopedEnvironment message(L"KORVELLE_FAULT_MESSAGE", L"cannot close now");
    AppUnderTest app(faultBuildPath(), folder.path());
    const HWND window = app.waitForWindow(kFullCaptionWindow);

    closeWindow(window);
    const MessageBoxWindow box = waitForMessageBox(app.processId());
    EXPECT_EQ(box.text, L"cannot close now.");
    EXPECT_TRUE(box.hasIcon);
    box.press(IDOK);

    EXPECT_FALSE(app.tryWaitForExit(1s).has_value());
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
}

// The taskbar entry's "close" reaches the window also while one of its modal boxes is
// open. That request is ignored like a click: the close question must not open over the
// box, nor the window go away under the handler that is still running.
TEST(MainWindowTest, ACloseRequestWhileAMessageIsOpenIsIgnored) {
    const GameFolder game =
        GameFolder::create({.name = L"closeinbox", .versionIndex = 3, .withKorvelle = true});
    KorvelleWindow start(game);
    clickButton(start.control(id::btn1));
    const MessageBoxWindow box = waitForMessageBox(start.app.processId());

    HWND taskbarEntry = nullptr;
    for (HWND hwnd : topLevelWindowsOf(start.app.processId(), false)) {
        if (hwnd != start.window && hwnd != box.hwnd && windowClassName(hwnd) != L"#32770" &&
            GetWindow(start.window, GW_OWNER) == hwnd) {
            taskbarEntry = hwnd;
        }
    }
    ASSERT_NE(taskbarEntry, nullptr);
    PostMessageW(taskbarEntry, WM_SYSCOMMAND, SC_CLOSE, 0);
    closeWindow(start.window);

    const auto otherBox = [&] {
        for (HWND hwnd : topLevelWindowsOf(start.app.processId())) {
            if (hwnd != box.hwnd && windowClassName(hwnd) == L"#32770") return true;
        }
        return false;
    };
    EXPECT_FALSE(pollUntil(otherBox, kAbsenceWatch));
    EXPECT_TRUE(IsWindow(box.hwnd));
    box.press(IDOK);

    EXPECT_FALSE(start.app.tryWaitForExit(1s).has_value());
    EXPECT_TRUE(IsWindowVisible(start.window));
    EXPECT_TRUE(game.holdsVersion(9));
}

}  // namespace
}  // namespace korvelle::e2e

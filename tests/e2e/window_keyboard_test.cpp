// The main window's keyboard, with real key presses: where the focus starts, Enter, Esc,
// Space, Tab and Shift+Tab, the arrow keys, the links and the focus marks.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "colour_scheme/colour_scheme.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/keyboard.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/sample_game.h"
#include "tests/e2e/support/screenshot.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

// Visible top-level windows of other processes whose caption names the folder: the
// shell's folder view opened on it.
struct FolderViewSearch {
    std::wstring name;
    DWORD except;
    std::vector<HWND> found;
};

BOOL CALLBACK collectFolderView(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<FolderViewSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search.except && IsWindowVisible(window) &&
        windowCaption(window).find(search.name) != std::wstring::npos) {
        search.found.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> folderViewsOf(const std::wstring& folderName, DWORD exceptProcess) {
    FolderViewSearch search{folderName, exceptProcess, {}};
    EnumWindows(collectFolderView, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pixels of the two shots that differ by at least 3:1.
int pixelsStandingOut(const Screenshot& before, const Screenshot& after) {
    int count = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            if (colour_scheme::contrastRatio(before.pixel(x, y), after.pixel(x, y)) >= 3.0) ++count;
        }
    }
    return count;
}

const std::wstring kConverted = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
const std::wstring kRestored = L"还原成功";

// Tab order 0..16 without the group box (14), then the folder link and the site link
// (17, 18); the version display (19) only while it has a hint.
const std::vector<int> kTabOrder = {id::btn1,  id::btn2,  id::RzButton1, id::btn3,  id::btn4,
                                    id::btn5,  id::btn6,  id::btn7,      id::btn8,  id::btn9,
                                    id::btn10, id::btn11, id::btn12,     id::btn13, id::RzButton2,
                                    id::btn14, id::lbl5,  id::lbl1};

// korvelle.exe started in a game folder of level 1.14; the start-up backup holds 1.14.
class WindowKeysTest : public ::testing::Test {
protected:
    static constexpr int kInstalled = 7;

    void SetUp() override {
        game_.emplace(GameFolder::create({.versionIndex = kInstalled, .withKorvelle = true}));
        korvelle_.emplace(*game_);
        window_ = korvelle_->window;
        waitForText(control(id::lbl6), L"1.14");
    }

    HWND control(int controlId) const { return findChildById(window_, controlId).hwnd; }
    int focusedId() const {
        const HWND focus = focusedWindow(window_);
        return focus ? GetDlgCtrlID(focus) : 0;
    }

    // The message the keys lead to, after OK.
    std::wstring messageAfter(std::initializer_list<Key> keys) {
        pressKeys(window_, keys);
        const MessageBoxWindow box = waitForMessageBox(korvelle_->app.processId());
        box.press(IDOK);
        return box.text;
    }

    std::optional<GameFolder> game_;
    std::optional<KorvelleWindow> korvelle_;
    HWND window_ = nullptr;
};

TEST_F(WindowKeysTest, EnterAtStartConvertsTo1151) {
    bringToForeground(window_);
    waitForFocus(window_, control(id::btn1));

    EXPECT_EQ(messageAfter({Key::Enter}), kConverted);
    EXPECT_EQ(windowText(control(id::lbl6)), L"1.15.1");
    EXPECT_TRUE(game_->holdsVersion(9));
}

TEST_F(WindowKeysTest, SpaceClicksTheFocusedButton) {
    // Shift+Tab from btn1 wraps to the site link, then the folder link, btn14, RzButton2.
    pressKeys(window_, {Key::ShiftTab, Key::ShiftTab, Key::ShiftTab, Key::ShiftTab});
    waitForFocus(window_, control(id::RzButton2));
    // btn14, the two links, btn1, btn2, RzButton1
    pressKeys(window_, {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab});
    waitForFocus(window_, control(id::RzButton1));

    EXPECT_EQ(messageAfter({Key::Space}), kConverted);
    EXPECT_EQ(windowText(control(id::lbl6)), L"1.08");
}

TEST_F(WindowKeysTest, EscRestoresWhereverTheFocusIs) {
    EXPECT_EQ(messageAfter({Key::Enter}), kConverted);  // now 1.15.1
    EXPECT_EQ(messageAfter({Key::Escape}), kRestored);
    EXPECT_EQ(windowText(control(id::lbl6)), L"1.14");

    // On btn14, a default and cancel button itself, Esc still goes to RzButton2 only:
    // the restore message, and no game started.
    pressKeys(window_, {Key::ShiftTab, Key::ShiftTab, Key::ShiftTab});
    waitForFocus(window_, control(id::btn14));
    EXPECT_EQ(messageAfter({Key::Escape}), kRestored);
    EXPECT_EQ(windowText(control(id::lbl6)), L"1.14");
    EXPECT_FALSE(pollUntil(
        [&] { return findSampleGame(game_->file(L"StarCraft.exe")).has_value(); }, kAbsenceWatch));
}

TEST_F(WindowKeysTest, TabAndShiftTabVisitTheTabOrderAndSkipTheGroupBox) {
    bringToForeground(window_);
    waitForFocus(window_, control(id::btn1));
    std::vector<int> forward;
    for (size_t i = 0; i < kTabOrder.size(); ++i) {
        pressKeys(window_, {Key::Tab});
        const HWND expected = control(kTabOrder[(i + 1) % kTabOrder.size()]);
        waitForFocus(window_, expected);
        forward.push_back(focusedId());
    }
    std::vector<int> expectedForward(kTabOrder.begin() + 1, kTabOrder.end());
    expectedForward.push_back(kTabOrder.front());
    EXPECT_EQ(forward, expectedForward);

    std::vector<int> backward;
    for (size_t i = 0; i < kTabOrder.size(); ++i) {
        pressKeys(window_, {Key::ShiftTab});
        const HWND expected = control(kTabOrder[(kTabOrder.size() - 1 - i) % kTabOrder.size()]);
        waitForFocus(window_, expected);
        backward.push_back(focusedId());
    }
    std::vector<int> expectedBackward(kTabOrder.rbegin(), kTabOrder.rend());
    EXPECT_EQ(backward, expectedBackward);
}

TEST_F(WindowKeysTest, ArrowsReachTheGroupBoxWhereEnterGoesToTheRestoreButton) {
    // Up from btn1 wraps to btn14, then RzButton2, then the group box.
    pressKeys(window_, {Key::Up, Key::Left});
    waitForFocus(window_, control(id::RzButton2));
    pressKeys(window_, {Key::Up});
    waitForFocus(window_, control(id::rzgrpbx1));
    pressKeys(window_, {Key::Down});
    waitForFocus(window_, control(id::RzButton2));
    pressKeys(window_, {Key::Left});
    waitForFocus(window_, control(id::rzgrpbx1));
    pressKeys(window_, {Key::Right, Key::Right, Key::Down});  // RzButton2, btn14, btn1
    waitForFocus(window_, control(id::btn1));
    pressKeys(window_, {Key::Up, Key::Up, Key::Up});
    waitForFocus(window_, control(id::rzgrpbx1));

    // No button has the focus: the first default button, RzButton2, takes Enter.
    EXPECT_EQ(messageAfter({Key::Enter}), kRestored);
}

TEST_F(WindowKeysTest, TheGroupBoxShowsAMarkWhileItHasTheFocus) {
    const HWND groupBox = control(id::rzgrpbx1);
    pressKeys(window_, {Key::Up, Key::Up});
    waitForFocus(window_, control(id::RzButton2));
    const Screenshot unfocused = Screenshot::ofDrawnClientArea(groupBox);
    pressKeys(window_, {Key::Up});
    waitForFocus(window_, groupBox);
    const Screenshot focused = Screenshot::ofDrawnClientArea(groupBox);
    focused.saveBmp(scratchFolder() + L"\\group-box-focused.bmp");

    // A ring 2 px thick inside the frame: at least its two long sides, 3:1 apart.
    const int ring = 2 * 2 * (focused.width() - 8);
    EXPECT_GE(pixelsStandingOut(unfocused, focused), ring);
    pressKeys(window_, {Key::Down});
    waitForFocus(window_, control(id::RzButton2));
    EXPECT_EQ(pixelsStandingOut(unfocused, Screenshot::ofDrawnClientArea(groupBox)), 0)
        << "the mark stays after the focus left";
}

TEST_F(WindowKeysTest, TabReachesTheLinksWhereEnterAndSpaceOpenThem) {
    bringToForeground(window_);
    waitForFocus(window_, control(id::btn1));
    for (int i = 0; i < 15; ++i) pressKeys(window_, {Key::Tab});
    waitForFocus(window_, control(id::btn14));
    const Screenshot unfocused = Screenshot::ofDrawnClientArea(control(id::lbl5));
    pressKeys(window_, {Key::Tab});
    waitForFocus(window_, control(id::lbl5));
    // The link shows a ring too: its two long sides, 3:1 apart from the unfocused look.
    const Screenshot focused = Screenshot::ofDrawnClientArea(control(id::lbl5));
    focused.saveBmp(scratchFolder() + L"\\folder-link-focused.bmp");
    EXPECT_GE(pixelsStandingOut(unfocused, focused), 2 * 2 * (focused.width() - 8));
    pressKeys(window_, {Key::Tab});
    waitForFocus(window_, control(id::lbl1));
    // No hint on the version display: from the site link back to the first button.
    pressKeys(window_, {Key::Tab});
    waitForFocus(window_, control(id::btn1));

    // Space on the site link opens the site.
    pressKeys(window_, {Key::ShiftTab});
    waitForFocus(window_, control(id::lbl1));
    pressKeys(window_, {Key::Space});
    const std::vector<std::wstring> opened = waitForBrowserLogLines(1);
    EXPECT_EQ(opened.front().rfind(L"http", 0), 0u) << toUtf8(opened.front());

    // Enter on the folder link opens the folder, and no box.
    const std::wstring folderName = game_->path().substr(game_->path().rfind(L'\\') + 1);
    ASSERT_TRUE(folderViewsOf(folderName, korvelle_->app.processId()).empty());
    pressKeys(window_, {Key::ShiftTab});
    waitForFocus(window_, control(id::lbl5));
    pressKeys(window_, {Key::Enter});
    std::vector<HWND> views;
    waitUntil(
        [&] {
            views = folderViewsOf(folderName, korvelle_->app.processId());
            return !views.empty();
        },
        L"a folder view of " + game_->path());
    for (HWND view : views) closeWindow(view);
    EXPECT_FALSE(tryWaitForMessageBox(korvelle_->app.processId(), kAbsenceWatch).has_value());
}

}  // namespace
}  // namespace korvelle::e2e

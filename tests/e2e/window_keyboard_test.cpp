// The main window's keyboard, with real key presses: where the focus starts, Enter, Esc,
// Space, Tab and Shift+Tab, and the arrow keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/keyboard.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/sample_game.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

const std::wstring kConverted = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
const std::wstring kRestored = L"还原成功";

// Tab order 0..16 without the group box (14).
const std::vector<int> kTabOrder = {
    id::btn1, id::btn2, id::RzButton1, id::btn3,  id::btn4,  id::btn5,  id::btn6,      id::btn7,
    id::btn8, id::btn9, id::btn10,     id::btn11, id::btn12, id::btn13, id::RzButton2, id::btn14};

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
    // Shift+Tab from btn1 wraps to btn14, once more is RzButton2.
    pressKeys(window_, {Key::ShiftTab, Key::ShiftTab});
    waitForFocus(window_, control(id::RzButton2));
    pressKeys(window_, {Key::Tab, Key::Tab, Key::Tab, Key::Tab});  // btn14, btn1, btn2, RzButton1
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
    pressKeys(window_, {Key::ShiftTab});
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

}  // namespace
}  // namespace korvelle::e2e

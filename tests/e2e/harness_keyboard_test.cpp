// Real key presses through the harness: foreground, focus moves and keys that click.
#include <gtest/gtest.h>

#include "tests/e2e/support/keyboard.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/sample_app/sample_window.h"

namespace korvelle::e2e {
namespace {

TEST(HarnessKeys, TabArrowsAndSpaceMoveAndClick) {
    SampleWindow sample;
    bringToForeground(sample.window);
    const HWND message = sample.control(SAMPLE_MESSAGE_BUTTON);
    const HWND count = sample.control(SAMPLE_COUNT_BUTTON);
    // The keys below go to whichever control has the focus, so the message button must hold it
    // first. Each later move is waited for in the same way before the next key.
    waitForFocus(sample.window, message);

    pressKeys(sample.window, {Key::Tab});
    waitForFocus(sample.window, count);
    // Space clicks the focused button, so the status also proves that Tab really reached the count
    // button.
    pressKeys(sample.window, {Key::Space});
    sample.waitForStatus(L"计数 1");

    pressKeys(sample.window, {Key::ShiftTab});
    waitForFocus(sample.window, message);
    pressKeys(sample.window, {Key::Down});
    waitForFocus(sample.window, count);
    pressKeys(sample.window, {Key::Up});
    waitForFocus(sample.window, message);
}

TEST(HarnessKeys, EscapeAndEnterReachTheWindowAndItsMessageBox) {
    SampleWindow sample;
    pressKeys(sample.window, {Key::Escape});
    sample.waitForStatus(L"Esc");

    pressKeys(sample.window, {Key::Enter});
    const MessageBoxWindow box = waitForMessageBox(sample.app.processId());
    EXPECT_EQ(box.text, L"你好，世界");
    // The box is modal and takes the keys meanwhile: this Enter goes to the box, and the status
    // changes only after it has closed.
    pressKeys(box.hwnd, {Key::Enter});
    waitUntilClosed(box.hwnd);
    sample.waitForStatus(L"消息已确认");
}

}  // namespace
}  // namespace korvelle::e2e

// Real key presses into another process's window, and where its keyboard focus is.
// A test that uses these is declared FOREGROUND in tests/e2e/CMakeLists.txt (it then runs
// alone, holding the foreground lock).
#pragma once

#include <windows.h>

#include <initializer_list>

#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

enum class Key { Enter, Escape, Space, Tab, ShiftTab, Left, Right, Up, Down };

// Makes the window the foreground window and waits until it is.
void bringToForeground(HWND topLevel);

// Types the keys with SendInput, one press and release each (Shift held around Tab for
// ShiftTab), bringing the window to the foreground before each key.
void pressKeys(HWND topLevel, std::initializer_list<Key> keys);

// The window with the keyboard focus in the thread that owns `topLevel`; null if none.
HWND focusedWindow(HWND topLevel);

// Waits until the focus in `topLevel`'s thread is on `expected`; fails naming where it is.
void waitForFocus(HWND topLevel, HWND expected, std::chrono::milliseconds timeout = kUiTimeout);

}  // namespace korvelle::e2e

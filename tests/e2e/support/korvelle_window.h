// korvelle.exe as the tests drive it: its main window, started in a folder, its two
// displays, and a click whose message box is read and confirmed.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/message_box.h"

namespace korvelle::e2e {

// The caption goes on after this prefix.
inline const WindowMatch kMainWindow{L"TForm1", L"Korvelle  1.08~1.16"};

// A build of the program started in a folder, with its main window up.
struct KorvelleWindow {
    // `exePath` started in `folder`.
    KorvelleWindow(const std::wstring& exePath, const std::wstring& folder,
                   const WindowMatch& match = kMainWindow);
    // The folder's own korvelle.exe, started there.
    explicit KorvelleWindow(const GameFolder& folder, const WindowMatch& match = kMainWindow);

    AppUnderTest app;
    HWND window;

    HWND control(int controlId) const;
    // The directory display (lbl5) and the version display (lbl6).
    HWND directoryDisplay() const;
    HWND versionDisplay() const;
    std::wstring directoryShown() const;
    std::wstring versionShown() const;

    // Clicks the button, waits for the message box that follows, presses OK and returns
    // the box (as it was shown) or its text.
    MessageBoxWindow clickAndConfirmBox(HWND button) const;
    std::wstring clickAndConfirm(HWND button) const { return clickAndConfirmBox(button).text; }
};

}  // namespace korvelle::e2e

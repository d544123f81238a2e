/*
 * Starts the program, waits for its main window, and looks each control up by id at every call, so
 * the texts returned are those on display at that moment.
 */
#include "tests/e2e/support/korvelle_window.h"

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/message_box.h"

namespace korvelle::e2e {

// The program must be running before its window can be awaited; this works because app is declared
// before window.
KorvelleWindow::KorvelleWindow(const std::wstring& exePath, const std::wstring& folder,
                               const WindowMatch& match)
    : app(exePath, folder), window(app.waitForWindow(match)) {}

KorvelleWindow::KorvelleWindow(const GameFolder& folder, const WindowMatch& match)
    : KorvelleWindow(folder.korvelleExe(), folder.path(), match) {}

HWND KorvelleWindow::control(int controlId) const { return findChildById(window, controlId).hwnd; }

HWND KorvelleWindow::directoryDisplay() const { return control(app::control_id::lbl5); }

HWND KorvelleWindow::versionDisplay() const { return control(app::control_id::lbl6); }

std::wstring KorvelleWindow::directoryShown() const { return windowText(directoryDisplay()); }

std::wstring KorvelleWindow::versionShown() const { return windowText(versionDisplay()); }

MessageBoxWindow KorvelleWindow::clickAndConfirmBox(HWND button) const {
    clickButton(button);
    // Everything in the box is read before OK is pressed. Afterwards its texts remain usable, but
    // its handles belong to closed windows.
    MessageBoxWindow box = waitForMessageBox(app.processId());
    box.press(IDOK);
    return box;
}

}  // namespace korvelle::e2e

// Program entry: the application object titled "Korvelle", the main window,
// the message loop until the window closes.
#include <windows.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line_entry.h"
#include "app/error_reporting.h"
#include "app/fault_point.h"
#include "app/main.h"
#include "app/message_boxes.h"
#include "app/wording.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_platform.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace korvelle;
    // Before anything can load a DLL: none from the game folder or the current folder.
    platform::win32::searchDllsInSystemFolderOnly();
    // With arguments: one command for a script, no window; "--lang" alone is the
    // window in that script.
    if (__argc > 1 && __wargv) {
        // Converted for the parser once, here.
        const command_line::Arguments arguments(
            std::vector<std::wstring>(__wargv + 1, __wargv + __argc));
        if (!app::chooseWindowScript(arguments)) return app::runCommandLine(arguments);
    }
    int exitCode = 0;
    bool started = app::runGuarded(nullptr, [&] {
        platform::win32::Win32Platform win32;
        app::Application application(instance, app::kApplicationTitle);

        platform::Platform os = win32.platform();
        platform::Platform withSeams{app::withPausePoint(os.files),
                                     os.registry,
                                     os.payloads,
                                     os.desktop,
                                     os.fileDialog,
                                     os.elevation};
        app::TForm1 Form1(application, withSeams, app::wording());
        win32.fileDialog().setOwner([&Form1] { return Form1.handle(); });
        win32.elevation().setOwner([&Form1] { return Form1.handle(); });
        // A button's wait for a folder another copy holds keeps the window drawn.
        win32.files().setWhileWaiting(&app::Application::paintPending);
        Form1.show();
        exitCode = application.run([&Form1](MSG& message) { return Form1.dialogKey(message); });
    });
    return started ? exitCode : 1;
}

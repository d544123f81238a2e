// The harness's sample window program, started for one test.
#pragma once

#include <string>

#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/sample_app/sample_app_ids.h"

namespace korvelle::e2e {

// The class is the one the sample program registers; the text begins the caption its dialog sets
// on creation.
inline const WindowMatch kSampleWindow{L"KorvelleE2eSample", L"样例窗口"};

struct SampleWindow {
    AppUnderTest app{besideTestProgram(L"e2e_sample_app.exe"), scratchFolder()};
    // Must stay declared after app: members are initialised in declaration order, and this one
    // calls into app.
    HWND window = app.waitForWindow(kSampleWindow);

    HWND control(int id) const { return findChildById(window, id).hwnd; }
    void waitForStatus(const std::wstring& text) const {
        waitForText(control(SAMPLE_STATUS), text);
    }
};

}  // namespace korvelle::e2e

// The whole click as the user waits for it: from a conversion button's click
// to the message box that reports it (the backup check, the conversion, the
// identification after it and the wording included), measured from outside
// korvelle.exe. The conversion alone is korvelle_conversion_bench's figure.
//
// Usage: korvelle_click_bench <korvelle.exe in a game folder> [rounds]
// The program is started once (its first start takes the backup), then each
// round clicks the buttons of the two largest levels in turn, so that every
// click really rewrites the files, and confirms the box.
//
// A click is posted only once the previous box is destroyed and the program
// answers again: under Wine on a display without a window manager, hiding a
// box waits up to 2 s for the manager that never answers (winex11's
// "wait_for_withdrawn_state ... wait timed out"), and a click posted before
// that ends waits in the queue and is counted as the program's time. That
// close is printed apart ("OK to the program ready").
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "bench/bench_stats.h"
#include "bench/bench_windows.h"

namespace {

using korvelle::payload::bench::nowMs;
using korvelle::payload::bench::summarise;
using korvelle::payload::bench::visibleWindows;

constexpr double kDeadlineMs = 60000;
// The buttons of levels 6 and 8 (1.13F and 1.14), the largest files.
constexpr int kButtons[] = {korvelle::app::control_id::btn13, korvelle::app::control_id::btn12};

// Polls for the window until the deadline; nullptr when it never came.
HWND waitForWindow(DWORD processId, const wchar_t* windowClass) {
    const double start = nowMs();
    while (nowMs() - start < kDeadlineMs) {
        if (HWND window = visibleWindows(processId, windowClass).ofClass) return window;
        Sleep(0);
    }
    return nullptr;
}

// Until the box is destroyed and the main window answers a message again:
// the handler has returned (hidden alone, the box may still be closing).
bool waitUntilClosed(HWND box, HWND window) {
    const double start = nowMs();
    while (nowMs() - start < kDeadlineMs) {
        if (!IsWindow(box)) {
            DWORD_PTR ignored = 0;
            return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                       static_cast<UINT>(kDeadlineMs), &ignored) != 0;
        }
        Sleep(1);
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: %ls <korvelle.exe> [rounds]\n", argv[0]);
        return 2;
    }
    const std::wstring exe = argv[1];
    const int rounds = argc > 2 ? _wtoi(argv[2]) : 20;
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        std::fwprintf(stderr, L"cannot start %ls\n", exe.c_str());
        return 1;
    }
    int status = 0;
    std::vector<double> clicks, displays, closes;
    HWND window = waitForWindow(process.dwProcessId, L"TForm1");
    if (!window || WaitForInputIdle(process.hProcess, 60000) != 0) {
        std::fwprintf(stderr, L"no main window\n");
        status = 1;
    }
    // One warm-up click per button (file cache), then the timed rounds.
    for (int click = 0; status == 0 && click < 2 + 2 * rounds; ++click) {
        HWND button = GetDlgItem(window, kButtons[click % 2]);
        HWND level = GetDlgItem(window, korvelle::app::control_id::lbl6);
        wchar_t before[256] = {};
        GetWindowTextW(level, before, 256);
        const double start = nowMs();
        PostMessageW(button, BM_CLICK, 0, 0);
        // The version display changes before the box comes. GetWindowTextW
        // reads another process's window text without a message, so it sees
        // the change while the handler still runs (WM_GETTEXT would wait for
        // the box's modal loop, and a timed-out one leaves the text empty).
        double displayed = -1;
        HWND box = nullptr;
        while (nowMs() - start < kDeadlineMs) {
            box = visibleWindows(process.dwProcessId, L"#32770").ofClass;
            if (displayed < 0) {
                wchar_t now[256] = {};
                GetWindowTextW(level, now, 256);
                if (now[0] != L'\0' && std::wcscmp(now, before) != 0) displayed = nowMs() - start;
            }
            if (box) break;
            Sleep(1);
        }
        const double ms = nowMs() - start;
        if (!box) {
            std::fwprintf(stderr, L"no message box after click %d\n", click);
            status = 1;
            break;
        }
        const double confirmed = nowMs();
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        if (!waitUntilClosed(box, window)) {
            std::fwprintf(stderr, L"the message box stayed\n");
            status = 1;
            break;
        }
        if (click >= 2) {
            clicks.push_back(ms);
            if (displayed >= 0) displays.push_back(displayed);
            closes.push_back(nowMs() - confirmed);
        }
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (status != 0) return status;
    const auto c = summarise(clicks);
    std::wprintf(L"click to message box, %zu clicks (min / median / max ms)\n", clicks.size());
    std::wprintf(L"  click to message box  %8.2f %8.2f %8.2f\n", c.min, c.median, c.max);
    if (!displays.empty()) {
        const auto d = summarise(displays);
        std::wprintf(L"  click to new level    %8.2f %8.2f %8.2f   (the display refreshed)\n",
                     d.min, d.median, d.max);
    }
    const auto closed = summarise(closes);
    std::wprintf(L"  OK to the program ready %6.2f %8.2f %8.2f   (the box closed)\n", closed.min,
                 closed.median, closed.max);
    std::wprintf(L"click %.2f ms (median; min %.2f, max %.2f)\n", c.median, c.min, c.max);
    return 0;
}

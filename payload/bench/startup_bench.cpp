// Time from starting a program to its main window, for korvelle.exe and a
// reference program (an empty window built with the same toolchain), started
// the same way from the same folder, in pairs whose order alternates so that
// drift in the machine hits both alike.
//
// Usage: korvelle_startup_bench <rounds> <exe> <window class> <reference exe> <window class>
// The clock stops when a visible top-level window of the named class belongs
// to the process: for korvelle.exe "TForm1", shown once its controls exist
// and FormCreate (game search, digest, recovery, backup check) has run. The
// program is then ended. Two warm-up rounds go first (file cache; the first
// start in a game folder makes the backup).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "payload/bench/bench_stats.h"

namespace {

using korvelle::payload::bench::nowMs;
using korvelle::payload::bench::summarise;
using korvelle::payload::bench::Summary;

constexpr int kWarmUpRounds = 2;

struct Program {
    std::wstring exe;
    std::wstring windowClass;
};

struct Search {
    DWORD processId;
    const wchar_t* windowClass;
    bool anyVisible;
    bool found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    search->anyVisible = true;
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    if (std::wcscmp(className, search->windowClass) == 0) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

struct Timing {
    double firstWindowMs = -1;  // any visible window (korvelle's application window)
    double mainWindowMs = -1;
};

Timing timeStart(const Program& program) {
    const std::wstring folder = program.exe.substr(0, program.exe.find_last_of(L'\\'));
    std::wstring commandLine = L"\"" + program.exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    Timing timing;
    const double start = nowMs();
    if (!CreateProcessW(program.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, folder.c_str(), &startup, &process)) {
        return timing;
    }
    Search search{process.dwProcessId, program.windowClass.c_str(), false, false};
    while (nowMs() - start < 30000) {
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        const double now = nowMs() - start;
        if (search.anyVisible && timing.firstWindowMs < 0) timing.firstWindowMs = now;
        if (search.found) {
            timing.mainWindowMs = now;
            break;
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return timing;
}

void printRow(const wchar_t* label, const Summary& s) {
    std::wprintf(L"  %-44ls %8.1f %8.1f %8.1f\n", label, s.min, s.median, s.max);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) {
        std::fwprintf(stderr,
                      L"usage: %ls <rounds> <exe> <window class> <reference exe> <window class>\n",
                      argv[0]);
        return 2;
    }
    const int rounds = _wtoi(argv[1]);
    const Program programs[2] = {{argv[2], argv[3]}, {argv[4], argv[5]}};
    std::vector<double> first, mainWindow, reference, ratios, differences;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        Timing timings[2];
        for (int step = 0; step < 2; ++step) {
            const int which = (round + step) % 2;  // alternate who goes first
            timings[which] = timeStart(programs[which]);
            if (timings[which].mainWindowMs < 0) {
                std::fwprintf(stderr, L"%ls showed no %ls window\n", programs[which].exe.c_str(),
                              programs[which].windowClass.c_str());
                return 1;
            }
        }
        if (round < kWarmUpRounds) continue;
        first.push_back(timings[0].firstWindowMs);
        mainWindow.push_back(timings[0].mainWindowMs);
        reference.push_back(timings[1].mainWindowMs);
        ratios.push_back(timings[0].mainWindowMs / timings[1].mainWindowMs);
        differences.push_back(timings[0].mainWindowMs - timings[1].mainWindowMs);
    }
    const Summary ratio = summarise(ratios);
    std::wprintf(
        L"time to the main window, %d rounds in alternating pairs (min / median / max ms)\n",
        rounds);
    printRow(L"korvelle.exe, its first visible window", summarise(first));
    printRow(L"korvelle.exe, main window after FormCreate", summarise(mainWindow));
    printRow(L"reference, its window", summarise(reference));
    std::wprintf(L"ratio %.3f (korvelle.exe / reference, per-round pairs: min %.3f, max %.3f)\n",
                 ratio.median, ratio.min, ratio.max);
    const Summary added = summarise(differences);
    std::wprintf(L"added %.1f ms (korvelle.exe - reference, per-round pairs: min %.1f, max %.1f)\n",
                 added.median, added.min, added.max);
    return 0;
}

// Time from starting a program to its main window, for korvelle.exe and a
// reference program (an empty window built with the same toolchain), started
// the same way from the same folder, in pairs whose order alternates so that
// drift in the machine hits both alike.
//
// Usage: korvelle_startup_bench <rounds> <exe> <window class> <reference exe> <window class>
//            [<second reference exe> <window class>]
// "Visible" is when a visible top-level window of the named class belongs to
// the process: for korvelle.exe "TForm1", shown once its controls exist and
// FormCreate (game search, digest, recovery, backup check) has run. The clock
// stops at "painted": WaitForInputIdle after that, which under Wine returns
// once the window's first painting is done. The program is then ended. Two
// warm-up rounds go first (file cache); the first of them, the first start
// in a game folder (it takes the backup), is reported on its own. A second
// reference gets a ratio of its own, in the same alternating rounds.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/bench_windows.h"

namespace {

using korvelle::payload::bench::nowMs;
using korvelle::payload::bench::summarise;
using korvelle::payload::bench::Summary;
using korvelle::payload::bench::visibleWindows;
using korvelle::payload::bench::VisibleWindows;

constexpr int kWarmUpRounds = 2;

struct Program {
    std::wstring exe;
    std::wstring windowClass;
};

struct Timing {
    double firstWindowMs = -1;  // any visible window (korvelle's application window)
    double visibleMs = -1;      // the main window visible
    double mainWindowMs = -1;   // the main window painted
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
    while (nowMs() - start < 30000) {
        const VisibleWindows windows =
            visibleWindows(process.dwProcessId, program.windowClass.c_str());
        const double now = nowMs() - start;
        if (windows.any && timing.firstWindowMs < 0) timing.firstWindowMs = now;
        if (windows.ofClass) {
            timing.visibleMs = now;
            if (WaitForInputIdle(process.hProcess, 30000) == 0)
                timing.mainWindowMs = nowMs() - start;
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
    if (argc < 6 || argc == 7) {
        std::fwprintf(stderr,
                      L"usage: %ls <rounds> <exe> <window class> <reference exe> <window class> "
                      L"[<second reference exe> <window class>]\n",
                      argv[0]);
        return 2;
    }
    const int rounds = _wtoi(argv[1]);
    std::vector<Program> programs = {{argv[2], argv[3]}, {argv[4], argv[5]}};
    if (argc >= 8) programs.push_back({argv[6], argv[7]});
    const int count = static_cast<int>(programs.size());
    std::vector<double> first, visible, mainWindow;
    std::vector<std::vector<double>> references(programs.size()), ratios(programs.size()),
        differences(programs.size());
    double firstStart = -1;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        std::vector<Timing> timings(programs.size());
        for (int step = 0; step < count; ++step) {
            const int which = (round + step) % count;  // alternate who goes first
            timings[which] = timeStart(programs[which]);
            if (timings[which].mainWindowMs < 0) {
                std::fwprintf(stderr, L"%ls showed no %ls window\n", programs[which].exe.c_str(),
                              programs[which].windowClass.c_str());
                return 1;
            }
        }
        // Round 0 starts korvelle.exe first: its first start in the folder.
        if (round == 0) firstStart = timings[0].mainWindowMs;
        if (round < kWarmUpRounds) continue;
        first.push_back(timings[0].firstWindowMs);
        visible.push_back(timings[0].visibleMs);
        mainWindow.push_back(timings[0].mainWindowMs);
        for (int other = 1; other < count; ++other) {
            references[other].push_back(timings[other].mainWindowMs);
            ratios[other].push_back(timings[0].mainWindowMs / timings[other].mainWindowMs);
            differences[other].push_back(timings[0].mainWindowMs - timings[other].mainWindowMs);
        }
    }
    std::wprintf(
        L"time to the main window painted, %d rounds in alternating order (min / median / max "
        L"ms)\n",
        rounds);
    std::wprintf(L"  first start in the folder (takes the backup): %.1f ms\n", firstStart);
    printRow(L"korvelle.exe, its first visible window", summarise(first));
    printRow(L"korvelle.exe, main window visible", summarise(visible));
    printRow(L"korvelle.exe, main window painted", summarise(mainWindow));
    printRow(L"reference, painted", summarise(references[1]));
    if (count > 2) printRow(L"second reference, painted", summarise(references[2]));
    for (int other = 1; other < count; ++other) {
        const Summary ratio = summarise(ratios[other]);
        const wchar_t* name = other == 1 ? L"reference" : L"second reference";
        std::wprintf(L"ratio %.3f (korvelle.exe / %ls, per-round pairs: min %.3f, max %.3f)\n",
                     ratio.median, name, ratio.min, ratio.max);
        const Summary added = summarise(differences[other]);
        std::wprintf(L"added %.1f ms (korvelle.exe - %ls, per-round pairs: min %.1f, max %.1f)\n",
                     added.median, name, added.min, added.max);
    }
    return 0;
}

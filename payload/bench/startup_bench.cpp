// Time from starting a program to its first visible top-level window, for
// two programs in alternation (e.g. korvelle.exe with small and with
// full-size payloads), so that both see the same machine.
//
// Usage: korvelle_startup_bench <rounds> <first exe> <second exe>
// Each program is started in its own folder and ended once its window shows.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "payload/bench/bench_stats.h"

namespace {

using korvelle::payload::bench::nowMs;
using korvelle::payload::bench::summarise;

struct Search {
    DWORD processId;
    bool found;
};

BOOL CALLBACK findVisibleWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds to the first window, or a negative value on failure.
double timeToWindow(const std::wstring& exe) {
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const double start = nowMs();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        return -1;
    }
    Search search{process.dwProcessId, false};
    double elapsed = -1;
    while (nowMs() - start < 30000) {
        EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            elapsed = nowMs() - start;
            break;
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: %ls <rounds> <first exe> <second exe>\n", argv[0]);
        return 2;
    }
    const int rounds = _wtoi(argv[1]);
    const std::wstring exes[2] = {argv[2], argv[3]};
    std::vector<double> samples[2];
    for (int round = 0; round <= rounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            const double ms = timeToWindow(exes[which]);
            if (ms < 0) {
                std::fwprintf(stderr, L"%ls showed no window\n", exes[which].c_str());
                return 1;
            }
            if (round > 0) samples[which].push_back(ms);  // round 0 warms the cache
        }
    }
    const auto a = summarise(samples[0]);
    const auto b = summarise(samples[1]);
    std::wprintf(L"time to first window, %d rounds (min / median / max ms)\n", rounds);
    std::wprintf(L"  %-40ls %8.1f %8.1f %8.1f\n", exes[0].c_str(), a.min, a.median, a.max);
    std::wprintf(L"  %-40ls %8.1f %8.1f %8.1f\n", exes[1].c_str(), b.min, b.median, b.max);
    std::wprintf(L"second / first (medians): %.2f; spread of the first: %.1f ms\n",
                 b.median / a.median, a.max - a.min);
    return 0;
}

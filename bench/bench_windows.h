// Finding a program's windows from outside it, for the benchmarks that drive one.
#pragma once

#include <windows.h>

#include <cwchar>

namespace korvelle::payload::bench {

struct VisibleWindows {
    bool any = false;        // some visible top-level window of the process
    HWND ofClass = nullptr;  // the first visible one of the class
};

namespace detail {

struct WindowSearch {
    DWORD processId;
    const wchar_t* windowClass;
    VisibleWindows found;
};

inline BOOL CALLBACK searchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    search->found.any = true;
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    if (std::wcscmp(className, search->windowClass) != 0) return TRUE;
    search->found.ofClass = window;
    return FALSE;
}

}  // namespace detail

// The process's visible top-level windows, as they are now.
inline VisibleWindows visibleWindows(DWORD processId, const wchar_t* windowClass) {
    detail::WindowSearch search{processId, windowClass, {}};
    EnumWindows(detail::searchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace korvelle::payload::bench

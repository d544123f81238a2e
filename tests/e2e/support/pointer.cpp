/*
 * Moves the real pointer, works out the centre of a window to aim at, and searches a process's
 * top-level windows for a tooltip.
 */
#include "tests/e2e/support/pointer.h"

#include <cwchar>

#include "tests/e2e/support/child_windows.h"

namespace korvelle::e2e {
namespace {

// EnumWindows passes its callback a single value, so the conditions and the result travel together
// behind one pointer.
struct TooltipSearch {
    DWORD processId;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK findTooltip(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TooltipSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId ||
        _wcsicmp(windowClassName(window).c_str(), L"tooltips_class32") != 0)
        return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
    search->found = window;
    // FALSE ends the enumeration at the first match; TRUE above means keep looking.
    return FALSE;
}

}  // namespace

void movePointerTo(POINT point) {
    SetCursorPos(point.x, point.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse input runs from 0 to 65535 across the primary screen: at a width of 1024, x =
    // 0 maps to 0 and x = 1023 to 65535.
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

POINT centreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

HWND tooltipOf(DWORD processId, bool visibleOnly) {
    TooltipSearch search{processId, visibleOnly, nullptr};
    EnumWindows(findTooltip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace korvelle::e2e

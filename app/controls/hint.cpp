#include "app/controls/hint.h"

#include <commctrl.h>

namespace korvelle::app::controls {
namespace {

TTTOOLINFOW toolInfo(HWND tool, const std::wstring& text) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(tool);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    return info;
}

}  // namespace

Hint::Hint(HWND tool) : tool_(tool) {
    HWND owner = GetAncestor(tool, GA_ROOT);
    tooltip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
    if (!tooltip_) return;  // no hint is better than no window
    TTTOOLINFOW info = toolInfo(tool_, text_);
    SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tooltip_.get(), TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(kShowDelayMs, 0));
    SendMessageW(tooltip_.get(), TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kHideDelayMs, 0));
    SendMessageW(tooltip_.get(), TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(kShowDelayMs / 5, 0));
    // Long directories wrap instead of running off the screen.
    SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 2);
}

void Hint::setText(const std::wstring& text) {
    text_ = text;
    if (!tooltip_) return;
    TTTOOLINFOW info = toolInfo(tool_, text_);
    SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace korvelle::app::controls

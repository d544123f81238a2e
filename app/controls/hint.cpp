#include "app/controls/hint.h"

#include <commctrl.h>

#include "platform/win32/system_library.h"

namespace korvelle::app::controls {
namespace {

// On the tool: the Hint that watches it, and the window procedure it had before.
constexpr const wchar_t* kHintProperty = L"Korvelle.Hint";
constexpr const wchar_t* kPreviousProcProperty = L"Korvelle.Hint.PreviousProc";

TTTOOLINFOW toolInfo(HWND tool, const std::wstring& text) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(tool);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    return info;
}

// The focus tooltip's one tool: shown and placed by TTM_TRACK*, not by the pointer.
TTTOOLINFOW trackedToolInfo(HWND tool, const std::wstring& text) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = tool;
    info.uId = 1;
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    return info;
}

HWND createTooltipWindow(HWND tool) {
    HWND owner = GetAncestor(tool, GA_ROOT);
    HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    // Long directories wrap instead of running off the screen.
    if (tooltip) SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 2);
    return tooltip;
}

bool registerTooltipClass() {
    auto& library = platform::win32::comctl32();
    auto* initialize = library.find<decltype(::InitCommonControlsEx)>("InitCommonControlsEx");
    if (!initialize) return false;
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_BAR_CLASSES;  // the tooltip class among them
    return initialize(&classes) != FALSE;
}

}  // namespace

Hint::Hint(HWND tool, WhileFocused whileFocused) : tool_(tool), whileFocused_(whileFocused) {
    if (!tool_) return;
    const auto previous = GetWindowLongPtrW(tool_, GWLP_WNDPROC);
    SetPropW(tool_, kPreviousProcProperty, reinterpret_cast<HANDLE>(previous));
    SetPropW(tool_, kHintProperty, this);
    SetWindowLongPtrW(tool_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Hint::toolProc));
}

Hint::~Hint() {
    focusTip_.reset();
    tooltip_.reset();  // the tooltip's own subclass of the tool goes with it
    if (!tool_ || !IsWindow(tool_)) return;
    RemovePropW(tool_, kHintProperty);
    // Put the old procedure back only if nothing has subclassed on top of
    // ours since; otherwise ours stays in the chain and just passes on.
    if (GetWindowLongPtrW(tool_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Hint::toolProc)) {
        SetWindowLongPtrW(tool_, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(GetPropW(tool_, kPreviousProcProperty)));
        RemovePropW(tool_, kPreviousProcProperty);
    }
}

LRESULT CALLBACK Hint::toolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProcProperty));
    auto* hint = static_cast<Hint*>(GetPropW(window, kHintProperty));
    if (hint && message == WM_MOUSEMOVE && !hint->tried_) {
        hint->createTooltip();
        if (hint->tooltip_) {
            // The tooltip watches the tool from now on; this first move starts its timer.
            MSG relayed{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
            const DWORD position = GetMessagePos();
            relayed.pt = {static_cast<short>(LOWORD(position)),
                          static_cast<short>(HIWORD(position))};
            SendMessageW(hint->tooltip_.get(), TTM_RELAYEVENT, 0,
                         reinterpret_cast<LPARAM>(&relayed));
        }
    }
    if (hint && hint->whileFocused_ == WhileFocused::shown &&
        (message == WM_SETFOCUS || message == WM_KILLFOCUS)) {
        hint->showWhileFocused(message == WM_SETFOCUS);
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kHintProperty);
        RemovePropW(window, kPreviousProcProperty);
        if (hint) hint->tool_ = nullptr;
    }
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

void Hint::createTooltip() {
    tried_ = true;
    if (!registerTooltipClass()) return;  // no hint is better than no window
    tooltip_.reset(createTooltipWindow(tool_));
    if (!tooltip_) return;
    TTTOOLINFOW info = toolInfo(tool_, text_);
    SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tooltip_.get(), TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(kShowDelayMs, 0));
    SendMessageW(tooltip_.get(), TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kHideDelayMs, 0));
    SendMessageW(tooltip_.get(), TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(kShowDelayMs / 5, 0));
}

void Hint::showWhileFocused(bool show) {
    if (show && !text_.empty()) {
        if (!focusTip_) {
            if (!registerTooltipClass()) return;
            focusTip_.reset(createTooltipWindow(tool_));
            if (!focusTip_) return;
            TTTOOLINFOW info = trackedToolInfo(tool_, text_);
            SendMessageW(focusTip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        }
        RECT tool{};
        GetWindowRect(tool_, &tool);
        SendMessageW(focusTip_.get(), TTM_TRACKPOSITION, 0, MAKELPARAM(tool.left, tool.bottom + 2));
        TTTOOLINFOW info = trackedToolInfo(tool_, text_);
        SendMessageW(focusTip_.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
        focusTipShown_ = true;
    } else if (focusTipShown_) {
        TTTOOLINFOW info = trackedToolInfo(tool_, text_);
        SendMessageW(focusTip_.get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
        focusTipShown_ = false;
    }
}

void Hint::setText(const std::wstring& text) {
    text_ = text;
    if (focusTip_) {
        TTTOOLINFOW info = trackedToolInfo(tool_, text_);
        SendMessageW(focusTip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        if (focusTipShown_ || GetFocus() == tool_) showWhileFocused(GetFocus() == tool_);
    }
    if (!tooltip_) return;
    TTTOOLINFOW info = toolInfo(tool_, text_);
    SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace korvelle::app::controls

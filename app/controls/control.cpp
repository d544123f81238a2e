#include "app/controls/control.h"

#include <ole2.h>
#include <oleacc.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/dpi.h"
#include "app/error_reporting.h"
#include "app/wording.h"

namespace korvelle::app::controls {

// Messages sent while the window goes away must not reach a half-destroyed object.
Control::~Control() { detach(); }

std::wstring Control::text() const {
    int length = GetWindowTextLengthW(hwnd());
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int copied = GetWindowTextW(hwnd(), buffer.data(), length + 1);
    return std::wstring(buffer.data(), static_cast<size_t>(copied));
}

void Control::setText(const std::wstring& text) {
    SetWindowTextW(hwnd(), text.c_str());
    invalidate();
}

RECT Control::placement(const std::wstring& text) const {
    const int left = scaleToDpi(bounds_.left, dpi_);
    const int top = scaleToDpi(bounds_.top, dpi_);
    int width = scaleToDpi(bounds_.width, dpi_);
    const int right = left + width;
    width = std::max(width, widthToFit(text));
    return RECT{right - width, top, right, top + scaleToDpi(bounds_.height, dpi_)};
}

void Control::applyDpi(UINT dpi) {
    dpi_ = dpi;
    font_ = createFont(fontStyle_, dpi);
    const RECT place = placement(text());
    SetWindowPos(hwnd(), nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    invalidate();
}

void Control::create(const wchar_t* className, HWND parent, const std::wstring& text, DWORD style,
                     DWORD exStyle) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (!GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &WindowBase::windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    constexpr DWORD kFrameStyles =
        WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL;
    constexpr DWORD kFrameExStyles =
        WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
    frameless_ = (style & kFrameStyles) == 0 && (exStyle & kFrameExStyles) == 0;
    dpi_ = dpiForWindow(parent);
    font_ = createFont(fontStyle_, dpi_);
    const RECT place = placement(text);
    HWND window = CreateWindowExW(
        exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), instance, creationParameter());
    // WM_NCCREATE has adopted the handle already.
    if (!window) throw std::runtime_error(exceptionText(texts::TextId::CannotCreateControl));
}

LRESULT Control::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_.get());
        case WM_NCPAINT:
            // Nothing lies outside the client area to paint. The default handling
            // would still fetch a window DC, which under Wine costs about half a
            // millisecond for each control's first paint.
            if (frameless_) return 0;
            return DefWindowProcW(hwnd(), message, wParam, lParam);
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers the whole client area
        case WM_PAINT: {
            PaintScope paintScope(hwnd());
            paint(paintScope.dc());
            return 0;
        }
        case WM_GETOBJECT:
            if (LRESULT answer = answerGetObject(hwnd(), wParam, lParam)) return answer;
            return DefWindowProcW(hwnd(), message, wParam, lParam);
        case WM_SETTEXT: {
            LRESULT result = DefWindowProcW(hwnd(), message, wParam, lParam);
            invalidate();
            return result;
        }
        default:
            return DefWindowProcW(hwnd(), message, wParam, lParam);
    }
}

Control* Control::fromHandle(HWND window) {
    // Every window of our classes holds its WindowBase, a Control for a control.
    auto* owner = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return static_cast<Control*>(owner);
}

long Control::commonAccessibleState() const {
    long state = STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == hwnd()) state |= STATE_SYSTEM_FOCUSED;
    // A disabled window means a modal box is open over it: no click goes through then.
    if (!IsWindowEnabled(hwnd()) || !IsWindowEnabled(GetAncestor(hwnd(), GA_ROOT)))
        state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(hwnd())) state |= STATE_SYSTEM_INVISIBLE;
    return state;
}

AccessibleFacts Control::accessibleFacts() const {
    AccessibleFacts facts;
    facts.role = ROLE_SYSTEM_CLIENT;
    facts.state = commonAccessibleState();
    facts.name = text();
    facts.description = description_;
    facts.defaultAction = defaultActionName_;
    facts.keyboardShortcut = keyboardShortcut_;
    return facts;
}

SystemColours currentSystemColours() {
    SystemColours colours;
    HIGHCONTRASTW highContrast{};
    highContrast.cbSize = sizeof(highContrast);
    colours.highContrast =
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(highContrast), &highContrast, 0) &&
        (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    colours.buttonFace = GetSysColor(COLOR_BTNFACE);
    colours.buttonText = GetSysColor(COLOR_BTNTEXT);
    colours.windowText = GetSysColor(COLOR_WINDOWTEXT);
    colours.grayText = GetSysColor(COLOR_GRAYTEXT);
    colours.highlight = GetSysColor(COLOR_HIGHLIGHT);
    colours.hotLight = GetSysColor(COLOR_HOTLIGHT);
    return colours;
}

int Control::focusRingWidth() const { return scaleToDpi(2, dpi_); }

void Control::drawFocusRing(HDC dc, RECT rect, COLORREF colour) const {
    const int width = focusRingWidth();
    frameRect(dc, rect, colour, width);
    if (currentSystemColours().highContrast) {
        InflateRect(&rect, -width, -width);
        // DrawFocusRect inverts: in the text colour it shows on the face.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        DrawFocusRect(dc, &rect);
    }
}

void frameRect(HDC dc, RECT rect, COLORREF colour, int width) {
    UniqueBrush brush(CreateSolidBrush(colour));
    for (int i = 0; i < width; ++i) {
        FrameRect(dc, &rect, brush.get());
        InflateRect(&rect, -1, -1);
    }
}

void fillButtonFace(HDC dc, const RECT& rect) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace korvelle::app::controls

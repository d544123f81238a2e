#include "app/controls/flat_button.h"

#include <ole2.h>
#include <oleacc.h>
#include <windowsx.h>

#include "app/dpi.h"

namespace korvelle::app::controls {

FlatButton::FlatButton(HWND parent, int id, Bounds bounds, const std::wstring& caption,
                       int helpContext, FontStyle font)
    : Control(id, bounds, font), helpContext_(helpContext) {
    create(kClassName, parent, caption, WS_TABSTOP);
}

void FlatButton::click() {
    // A disabled window means a modal box is open over it: no second handler may start.
    if (!IsWindowEnabled(hwnd()) || !IsWindowEnabled(GetAncestor(hwnd(), GA_ROOT))) return;
    if (onClick) onClick(*this);
}

AccessibleFacts FlatButton::accessibleFacts() const {
    AccessibleFacts facts = Control::accessibleFacts();
    facts.role = ROLE_SYSTEM_PUSHBUTTON;
    if (default_) facts.state |= STATE_SYSTEM_DEFAULT;
    if (pressed_) facts.state |= STATE_SYSTEM_PRESSED;
    if (hot_) facts.state |= STATE_SYSTEM_HOTTRACKED;
    return facts;
}

void FlatButton::setPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    invalidate();
}

bool FlatButton::pointerInside(LPARAM lParam) const {
    RECT client;
    GetClientRect(hwnd(), &client);
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

LRESULT FlatButton::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_BUTTON | (default_ ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case BM_CLICK:
            click();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (message == WM_KILLFOCUS) {
                spaceDown_ = false;
                if (!mouseDown_) pressed_ = false;
            }
            invalidate();
            return 0;
        case WM_ENABLE: {
            LRESULT result = DefWindowProcW(hwnd(), message, wParam, lParam);
            invalidate();
            return result;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !mouseDown_) {
                spaceDown_ = true;
                setPressed(true);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE && spaceDown_) {
                // A click on release, like a push button.
                spaceDown_ = false;
                setPressed(false);
                click();
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != hwnd()) SetFocus(hwnd());
            SetCapture(hwnd());
            mouseDown_ = true;
            setPressed(true);
            return 0;
        case WM_MOUSEMOVE:
            if (!trackingLeave_) {
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof(track);
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hwnd();
                trackingLeave_ = TrackMouseEvent(&track) != FALSE;
            }
            if (!hot_) {
                hot_ = true;
                invalidate();
            }
            if (mouseDown_) setPressed(pointerInside(lParam));
            return 0;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            hot_ = false;
            invalidate();
            return 0;
        case WM_LBUTTONUP:
            if (mouseDown_) {
                bool inside = pointerInside(lParam);
                mouseDown_ = false;
                setPressed(false);
                ReleaseCapture();
                if (inside) click();
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (mouseDown_) {
                mouseDown_ = false;
                setPressed(false);
            }
            return 0;
        default:
            break;
    }
    return Control::onMessage(message, wParam, lParam);
}

void FlatButton::paint(HDC dc) const {
    RECT client;
    GetClientRect(hwnd(), &client);
    const int ring = scaleToDpi(1, dpi());
    const ButtonColours colours = buttonColours(currentSystemColours());

    UniqueBrush face(CreateSolidBrush(pressed_ ? colours.pressedFace : colours.face));
    FillRect(dc, &client, face.get());

    RECT rect = client;
    frameRect(dc, rect, colours.frame, ring);
    InflateRect(&rect, -ring, -ring);
    if (hot_) {
        for (COLORREF colour : colours.hotRing) {
            frameRect(dc, rect, colour, ring);
            InflateRect(&rect, -ring, -ring);
        }
    }
    if (hasFocus()) drawFocusRing(dc, rect, colours.focusRing);

    RECT textRect = client;
    if (pressed_) OffsetRect(&textRect, ring, ring);
    SelectScope selectFont(dc, font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd()) ? colours.caption : colours.disabledCaption);
    std::wstring caption = text();
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace korvelle::app::controls

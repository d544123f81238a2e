/*
 * Draws a text and turns mouse, Space and BM_CLICK input into one call of click(). onMessage()
 * tracks half-finished presses in mouseDown_ and spaceDown_ and passes what it does not handle to
 * Control. Because click() and kind() are virtual, a derived label changes what a click does, its
 * colour and its accessible role without handling messages itself. paint() and widthToFit() rely
 * on the same font and ring width, so they must change together.
 */
#include "app/controls/label.h"

#include <ole2.h>
#include <oleacc.h>
#include <windowsx.h>

#include "texts/path_ellipsis.h"

namespace korvelle::app::controls {

Label::Label(HWND parent, int id, Bounds bounds, const std::wstring& text, FontStyle font,
             LabelStyle style)
    : Label(kClassName, parent, id, bounds, text, font, style) {}

// create() runs in the body, after style_ and the press flags are set, so a message sent during
// creation finds them ready. Virtual calls made then still resolve to Label's versions, not a
// derived class's.
Label::Label(const wchar_t* className, HWND parent, int id, Bounds bounds, const std::wstring& text,
             FontStyle font, LabelStyle style)
    : Control(id, bounds, font), style_(style) {
    create(className, parent, text, 0);
}

void Label::setColour(COLORREF colour) {
    style_.colour = colour;
    invalidate();
}

COLORREF Label::colour() const {
    Rgb designed = style_.colour == CLR_INVALID ? kSystemText : style_.colour;
    return labelTextColour(designed, kind(), currentSystemColours());
}

AccessibleFacts Label::accessibleFacts() const {
    AccessibleFacts facts = Control::accessibleFacts();
    if (!focusable_) facts.state &= ~STATE_SYSTEM_FOCUSABLE;
    if (kind() == LabelKind::link || onClick) {
        facts.role = ROLE_SYSTEM_LINK;
        facts.state |= STATE_SYSTEM_LINKED;
    } else {
        facts.role = ROLE_SYSTEM_STATICTEXT;
        facts.state |= STATE_SYSTEM_READONLY;
    }
    return facts;
}

int Label::widthToFit(const std::wstring& text) const {
    if (!style_.growLeftToFit || style_.wordWrap) return 0;
    const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return 0;
    RECT needed{0, 0, 0, 0};
    // Declared after dc, so the old font is selected back before the DC is deleted. With a text
    // 118 wide and a ring 2 wide the result is 118 + 1 + 4 = 123.
    SelectScope selectFont(dc.get(), font());
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_SINGLELINE | (style_.noPrefix ? DT_NOPREFIX : 0));
    // One pixel more for the underline's and the last glyph's overhang, and room for the
    // focus ring's sides.
    return needed.right + 1 + 2 * focusRingWidth();
}

void Label::click() {
    if (!IsWindowEnabled(GetAncestor(hwnd(), GA_ROOT))) return;  // a modal box is open
    if (onClick) onClick();
}

LRESULT Label::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            if (style_.handCursor && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case BM_CLICK:
            click();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A Space pressed before the focus moved must not click on its release; the repaint
            // adds or removes the ring.
            spaceDown_ = false;
            invalidate();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                spaceDown_ = true;
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE && spaceDown_) {
                // On release, as a button does.
                spaceDown_ = false;
                click();
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            // Capture brings the release here even when the pointer has left the label.
            SetCapture(hwnd());
            mouseDown_ = true;
            return 0;
        case WM_LBUTTONUP:
            if (mouseDown_) {
                mouseDown_ = false;
                ReleaseCapture();
                RECT client;
                GetClientRect(hwnd(), &client);
                // Signed macros, since captured positions can lie left of or above the label: -5
                // read with LOWORD would be 65531.
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                if (PtInRect(&client, point)) click();
            }
            return 0;
        case WM_CAPTURECHANGED:
            // The capture has gone elsewhere, so a later release must not count as a click.
            mouseDown_ = false;
            return 0;
        default:
            break;
    }
    return Control::onMessage(message, wParam, lParam);
}

void Label::paint(HDC dc) const {
    RECT client;
    GetClientRect(hwnd(), &client);
    fillButtonFace(dc, client);
    RECT textRect = client;
    if (hasFocus()) {
        drawFocusRing(dc, client,
                      focusMarkColour(GetSysColor(COLOR_BTNFACE), currentSystemColours()));
        // The text moves in from the ring's sides; the line is too low to do so above and below.
        InflateRect(&textRect, -focusRingWidth(), 0);
    }
    SelectScope selectFont(dc, font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour());
    UINT format = DT_LEFT | DT_TOP | (style_.wordWrap ? DT_WORDBREAK : DT_SINGLELINE) |
                  (style_.noPrefix ? DT_NOPREFIX : 0);
    std::wstring caption = text();
    if (style_.pathEllipsis && !style_.wordWrap) {
        // Needs the font already selected into dc, as the callback measures with it. A label 321
        // wide with a ring 2 wide leaves 317 for the path.
        caption = texts::shortenPath(
            caption, textRect.right - textRect.left, [&](std::wstring_view part) {
                SIZE size{};
                GetTextExtentPoint32W(dc, part.data(), static_cast<int>(part.size()), &size);
                return static_cast<int>(size.cx);
            });
        // Only a name too long for the label on its own is still cut, at its end.
        format |= DT_END_ELLIPSIS;
    }
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect, format);
}

}  // namespace korvelle::app::controls

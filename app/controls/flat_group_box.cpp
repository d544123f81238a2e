#include "app/controls/flat_group_box.h"

#include <ole2.h>
#include <oleacc.h>

#include "app/dpi.h"

namespace korvelle::app::controls {

FlatGroupBox::FlatGroupBox(HWND parent, int id, Bounds bounds, const std::wstring& caption,
                           FontStyle font)
    : Control(id, bounds, font) {
    create(kClassName, parent, caption, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

AccessibleFacts FlatGroupBox::accessibleFacts() const {
    AccessibleFacts facts = Control::accessibleFacts();
    facts.role = ROLE_SYSTEM_GROUPING;
    return facts;
}

LRESULT FlatGroupBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return 0;  // a click on the frame does not take the focus
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            invalidate();
            return 0;
        default:
            return Control::onMessage(message, wParam, lParam);
    }
}

void FlatGroupBox::paint(HDC dc) const {
    RECT client;
    GetClientRect(hwnd(), &client);
    fillButtonFace(dc, client);

    SelectScope selectFont(dc, font());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    std::wstring caption = text();
    SIZE captionSize{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &captionSize);

    // The frame's top line runs through the middle of the caption.
    RECT frame = client;
    frame.top = metrics.tmHeight / 2;
    UniqueBrush frameBrush(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)));
    FrameRect(dc, &frame, frameBrush.get());
    if (hasFocus()) {
        InflateRect(&frame, -1, -1);
        drawFocusRing(dc, frame,
                      focusMarkColour(GetSysColor(COLOR_BTNFACE), currentSystemColours()));
    }

    const int indent = scaleToDpi(kCaptionIndent, dpi());
    RECT captionRect{indent, 0, indent + captionSize.cx, metrics.tmHeight};
    if (!caption.empty()) {
        // Gaps of one space width either side keep the line off the caption.
        RECT gap = captionRect;
        InflateRect(&gap, metrics.tmAveCharWidth / 2, 0);
        fillButtonFace(dc, gap);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &captionRect,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace korvelle::app::controls

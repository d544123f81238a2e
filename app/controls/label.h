// A text label: no frame, fixed size (the text is clipped at its edges, or a
// path shortened in its middle). Optionally clickable with a hand cursor. It
// takes the focus only when the window puts it there (Tab), then shows a ring;
// Space clicks it then.
#pragma once

#include <functional>
#include <string>

#include "app/controls/control.h"

namespace korvelle::app::controls {

struct LabelStyle {
    // CLR_INVALID: the system's window text colour. A colour of our own is made lighter
    // or darker where the system's face would hide it.
    COLORREF colour = CLR_INVALID;
    bool handCursor = false;
    bool wordWrap = false;  // several lines; otherwise one line
    // Draw "&" as it is instead of taking it as an accelerator prefix.
    bool noPrefix = false;
    // A path: when too long for one line, drawn with its middle given way to "..."
    // (the window text stays whole).
    bool pathEllipsis = false;
    // Keeps its right edge and grows leftward where its text needs more room.
    bool growLeftToFit = false;
};

class Label : public Control {
public:
    static constexpr const wchar_t* kClassName = L"KorvelleLabel";

    Label(HWND parent, int id, Bounds bounds, const std::wstring& text, FontStyle font = {},
          LabelStyle style = {});

    void setColour(COLORREF colour);
    // The colour the text is drawn in now.
    COLORREF colour() const;

    // Runs the click handler, as a mouse click does.
    virtual void click();

    std::function<void()> onClick;

    // Whether the window's Tab reaches it now (a screen reader is told so).
    void setFocusable(bool focusable) { focusable_ = focusable; }
    // A clickable label is a link to a screen reader, any other static text.
    AccessibleFacts accessibleFacts() const override;

protected:
    Label(const wchar_t* className, HWND parent, int id, Bounds bounds, const std::wstring& text,
          FontStyle font, LabelStyle style);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual LabelKind kind() const { return LabelKind::text; }
    int widthToFit(const std::wstring& text) const override;

private:
    void paint(HDC dc) const override;

    LabelStyle style_;
    bool mouseDown_ = false;
    bool spaceDown_ = false;
    bool focusable_ = false;
};

}  // namespace korvelle::app::controls

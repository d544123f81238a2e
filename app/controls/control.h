// The common part of our own controls: one child window of a class of its own,
// placed in 96-DPI units and scaled to the monitor, with a font of its own.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "app/controls/accessible.h"
#include "app/controls/font.h"
#include "app/gdi_handles.h"
#include "app/window_base.h"
#include "colour_scheme/colour_scheme.h"

namespace korvelle::app::controls {

// The colours are worked out in portable code; the controls use them as their own.
using colour_scheme::buttonColours;
using colour_scheme::ButtonColours;
using colour_scheme::contrastRatio;
using colour_scheme::focusMarkColour;
using colour_scheme::kFocusMarkContrast;
using colour_scheme::kSystemText;
using colour_scheme::LabelKind;
using colour_scheme::labelTextColour;
using colour_scheme::Rgb;
using colour_scheme::rgb;
using colour_scheme::SystemColours;

// Position and size at 96 DPI, relative to the parent's client area.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class Control : public WindowBase {
public:
    virtual ~Control();

    int id() const { return id_; }
    const Bounds& bounds() const { return bounds_; }

    std::wstring text() const;
    void setText(const std::wstring& text);

    // Moves the window and rebuilds the font for the given DPI.
    void applyDpi(UINT dpi);

    // What a screen reader hears of it beyond its role, state and text.
    void setDescription(std::wstring description) { description_ = std::move(description); }
    void setDefaultActionName(std::wstring name) { defaultActionName_ = std::move(name); }
    void setKeyboardShortcut(std::wstring shortcut) { keyboardShortcut_ = std::move(shortcut); }
    // Role, state, name and the rest as they are now.
    virtual AccessibleFacts accessibleFacts() const;

    // The control of one of our windows; null once it has gone.
    static Control* fromHandle(HWND window);

protected:
    Control(int id, Bounds bounds, FontStyle font) : id_(id), bounds_(bounds), fontStyle_(font) {}

    // Registers the class on first use and creates the window; called at the
    // end of the derived constructor so creation messages reach the derived class.
    void create(const wchar_t* className, HWND parent, const std::wstring& text, DWORD style,
                DWORD exStyle = 0);

    // Handles painting (through paint) and repaints after a text change; derived
    // classes pass on what they do not handle themselves.
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Draws the whole client area.
    virtual void paint(HDC dc) const = 0;
    // The width in pixels the text needs in the control's font at its DPI, for a control
    // that keeps its right edge and grows leftward to fit it; 0 for one of fixed size.
    virtual int widthToFit(const std::wstring& text) const {
        (void)text;
        return 0;
    }

    bool hasFocus() const { return GetFocus() == hwnd(); }
    // The focus mark: a ring of focusRingWidth() inside rect, in the given colour; in
    // high contrast the system's focus rectangle inside it as well.
    int focusRingWidth() const;
    void drawFocusRing(HDC dc, RECT rect, COLORREF colour) const;

    HFONT font() const { return font_.get(); }
    UINT dpi() const { return dpi_; }
    void invalidate() const { InvalidateRect(hwnd(), nullptr, TRUE); }

    // The state every control shares: focusable, focused, unavailable, invisible.
    long commonAccessibleState() const;

private:
    // Where the control goes at the DPI: its bounds scaled, widened leftward to fit the text.
    RECT placement(const std::wstring& text) const;

    int id_;
    // No border, edge or scroll bar: the window is all client area.
    bool frameless_ = true;
    Bounds bounds_;
    FontStyle fontStyle_;
    UniqueFont font_;
    UINT dpi_ = 96;
    std::wstring description_;
    std::wstring defaultActionName_;
    std::wstring keyboardShortcut_;
};

// The system's colours and its high-contrast setting, as they are now.
SystemColours currentSystemColours();

// Draws a frame `width` pixels thick inside rect.
void frameRect(HDC dc, RECT rect, COLORREF colour, int width = 1);

// Fills rect with the system's button face, as the window itself is painted.
void fillButtonFace(HDC dc, const RECT& rect);

}  // namespace korvelle::app::controls

// A hyperlink label: red and underlined with a hand cursor; a click opens its
// address through the shell verb "Open". After a successful open it stays
// purple for the rest of the run; a failed open is silent. In high contrast it
// takes the system's hyperlink colour. It keeps its right edge and grows
// leftward where its text needs more room than its width.
#pragma once

#include <string>

#include "app/controls/label.h"
#include "platform/desktop.h"

namespace korvelle::app::controls {

class LinkLabel : public Label {
public:
    static constexpr const wchar_t* kClassName = L"KorvelleLinkLabel";
    static constexpr COLORREF kLinkColour = RGB(0xFF, 0x00, 0x00);
    static constexpr COLORREF kVisitedColour = RGB(0x80, 0x00, 0x80);

    LinkLabel(HWND parent, int id, Bounds bounds, const std::wstring& text, std::wstring address,
              platform::Desktop& desktop, FontStyle font = {});

    // The font the link draws in, made from the font it is given.
    static FontStyle fontFor(FontStyle font) {
        font.underline = true;
        return font;
    }

    const std::wstring& address() const { return address_; }
    void click() override;
    // Visited once opened.
    AccessibleFacts accessibleFacts() const override;

protected:
    LabelKind kind() const override { return LabelKind::link; }

private:
    std::wstring address_;
    platform::Desktop& desktop_;
    bool visited_ = false;
};

}  // namespace korvelle::app::controls

/*
 * Adds opening an address to Label: click() opens it, records a success in visited_ and the
 * colour, then hands on to Label::click() for onClick.
 */
#include "app/controls/link_label.h"

#include <ole2.h>
#include <oleacc.h>

#include <utility>

namespace korvelle::app::controls {
// The LabelStyle values go by position: of its switches only handCursor and growLeftToFit are on.
// desktop is kept by reference and must outlive the label.
LinkLabel::LinkLabel(HWND parent, int id, Bounds bounds, const std::wstring& text,
                     std::wstring address, platform::Desktop& desktop, FontStyle font)
    : Label(kClassName, parent, id, bounds, text, fontFor(font),
            LabelStyle{kLinkColour, true, false, false, false, true}),
      address_(std::move(address)),
      desktop_(desktop) {}

void LinkLabel::click() {
    if (!IsWindowEnabled(GetAncestor(hwnd(), GA_ROOT))) return;  // a modal box is open
    if (desktop_.openDocument(L"Open", address_) == platform::error::kSuccess) {
        setColour(kVisitedColour);
        visited_ = true;
    }
    // Reached after a failed open too.
    Label::click();
}

AccessibleFacts LinkLabel::accessibleFacts() const {
    AccessibleFacts facts = Label::accessibleFacts();
    if (visited_) facts.state |= STATE_SYSTEM_TRAVERSED;
    return facts;
}

}  // namespace korvelle::app::controls

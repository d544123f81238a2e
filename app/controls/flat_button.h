// A flat push button: dark blue frame on a light face, an orange ring while
// the pointer is over it, a 2 px ring in the highlight colour (shaded where it
// would not stand out from the face) while it has the focus; in high contrast,
// the system's colours and focus rectangle. It carries a HelpContext number for its click
// handler to read.
#pragma once

#include <functional>
#include <string>

#include "app/controls/control.h"

namespace korvelle::app::controls {

class FlatButton : public Control {
public:
    static constexpr const wchar_t* kClassName = L"KorvelleFlatButton";

    FlatButton(HWND parent, int id, Bounds bounds, const std::wstring& caption, int helpContext = 0,
               FontStyle font = {});

    int helpContext() const { return helpContext_; }
    // Marked default: the dialog manager hears DLGC_DEFPUSHBUTTON from it.
    void setDefault(bool isDefault) { default_ = isDefault; }
    bool isDefault() const { return default_; }
    // Marked cancel: Esc may be routed to it.
    void setCancel(bool isCancel) { cancel_ = isCancel; }
    bool isCancel() const { return cancel_; }

    // Runs the click handler, as a mouse click or the keyboard does.
    void click();

    std::function<void(FlatButton& sender)> onClick;

    AccessibleFacts accessibleFacts() const override;

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc) const override;
    void setPressed(bool pressed);
    bool pointerInside(LPARAM lParam) const;

    int helpContext_;
    bool default_ = false;
    bool cancel_ = false;
    bool hot_ = false;
    bool trackingLeave_ = false;
    bool mouseDown_ = false;
    bool spaceDown_ = false;
    bool pressed_ = false;
};

}  // namespace korvelle::app::controls

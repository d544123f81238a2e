// A group box with a flat one-line frame and its caption 8 px from the left
// edge. It holds child controls and can take the focus (from the arrow keys),
// which a ring inside the frame shows.
#pragma once

#include <string>

#include "app/controls/control.h"

namespace korvelle::app::controls {

class FlatGroupBox : public Control {
public:
    static constexpr const wchar_t* kClassName = L"KorvelleFlatGroupBox";
    static constexpr int kCaptionIndent = 8;

    FlatGroupBox(HWND parent, int id, Bounds bounds, const std::wstring& caption,
                 FontStyle font = {});

    AccessibleFacts accessibleFacts() const override;

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc) const override;
};

}  // namespace korvelle::app::controls

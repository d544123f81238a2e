// A hint (tooltip) for one control: it shows after the pointer rests on the
// control and hides again after a while.
#pragma once

#include <windows.h>

#include <string>

#include "app/gdi_handles.h"

namespace korvelle::app::controls {

class Hint {
public:
    static constexpr int kShowDelayMs = 500;
    static constexpr int kHideDelayMs = 2500;

    explicit Hint(HWND tool);

    // The text is shown unchanged ("&" included).
    void setText(const std::wstring& text);
    const std::wstring& text() const { return text_; }
    HWND hwnd() const { return tooltip_.get(); }

private:
    HWND tool_;
    UniqueWindow tooltip_;
    std::wstring text_;
};

}  // namespace korvelle::app::controls

// A hint (tooltip) for one control: it shows after the pointer rests on the
// control and hides again after a while. The tooltip window, and the common
// controls library behind it, are made when the pointer first moves over the
// control, so that start-up does not load them.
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
    ~Hint();
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;

    // The text is shown unchanged ("&" included).
    void setText(const std::wstring& text);
    const std::wstring& text() const { return text_; }
    // Null until the pointer has first moved over the control.
    HWND hwnd() const { return tooltip_.get(); }

private:
    static LRESULT CALLBACK toolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void createTooltip();

    HWND tool_;
    UniqueWindow tooltip_;
    bool tried_ = false;
    std::wstring text_;
};

}  // namespace korvelle::app::controls

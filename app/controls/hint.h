// A hint (tooltip) for one control: it shows after the pointer rests on the
// control and hides again after a while. The tooltip window, and the common
// controls library behind it, are made when the pointer first moves over the
// control, so that start-up does not load them. Optionally it also shows, below
// the control, for as long as the control has the keyboard focus.
#pragma once

#include <windows.h>

#include <string>

#include "app/gdi_handles.h"

namespace korvelle::app::controls {

class Hint {
public:
    static constexpr int kShowDelayMs = 500;
    static constexpr int kHideDelayMs = 2500;

    enum class WhileFocused { hidden, shown };

    explicit Hint(HWND tool, WhileFocused whileFocused = WhileFocused::hidden);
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
    void showWhileFocused(bool show);

    HWND tool_;
    WhileFocused whileFocused_;
    UniqueWindow tooltip_;
    // The one shown while the tool has the focus, placed by us rather than by the pointer.
    UniqueWindow focusTip_;
    bool focusTipShown_ = false;
    bool tried_ = false;
    std::wstring text_;
};

}  // namespace korvelle::app::controls

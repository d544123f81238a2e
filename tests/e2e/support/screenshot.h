// What the screen shows, read back as pixels: for checks of colours as a user sees them.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

class Screenshot {
public:
    // The area of the screen under a window's client area (children included), as drawn.
    static Screenshot ofClientArea(HWND window);
    // The same once the window is drawn: it and its children have nothing left to paint
    // and two captures at least 100 ms apart are alike (Wine puts a painted window on the
    // screen a little later). Fails at the timeout.
    static Screenshot ofDrawnClientArea(HWND window,
                                        std::chrono::milliseconds timeout = kUiTimeout);

    int width() const { return width_; }
    int height() const { return height_; }
    // 0x00BBGGRR, as a COLORREF; x and y relative to the captured area.
    COLORREF pixel(int x, int y) const;

    // Saves it as a 24-bit BMP (for a person looking at a failure).
    void saveBmp(const std::wstring& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;  // top-down 0x00RRGGBB rows
};

}  // namespace korvelle::e2e

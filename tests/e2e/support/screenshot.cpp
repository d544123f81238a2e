/*
 * Reads window contents back from the screen itself and keeps them as one block of 32-bit pixels,
 * top row first. ofDrawnClientArea repeats ofClientArea until painting has settled, so its result
 * is a capture confirmed by an equal earlier one. pixel() and saveBmp() both index that block by
 * row and column, and each reorders the colour bytes for its own format.
 */
#include "tests/e2e/support/screenshot.h"

#include <fstream>
#include <optional>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"

namespace korvelle::e2e {

Screenshot Screenshot::ofClientArea(HWND window) {
    // In screen coordinates, because the copy is from the screen's device context: a window lying
    // on top would be captured too.
    const RECT area = clientRectOnScreen(window);
    Screenshot shot;
    shot.width_ = area.right - area.left;
    shot.height_ = area.bottom - area.top;
    if (shot.width_ <= 0 || shot.height_ <= 0) fail(L"the window has no client area to capture");
    shot.pixels_.resize(static_cast<size_t>(shot.width_) * shot.height_);

    HDC screen = GetDC(nullptr);
    if (!screen) failWithLastError(L"GetDC(screen)");
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shot.width_;
    info.bmiHeader.biHeight = -shot.height_;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap && bits) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, shot.width_, shot.height_, screen, area.left, area.top,
                        SRCCOPY) != FALSE;
        // GDI may batch drawing calls, so the copy must be flushed before the bitmap's memory is
        // read directly.
        GdiFlush();
        const auto* source = static_cast<const std::uint32_t*>(bits);
        // Rows of 32-bit pixels need no padding, so the bitmap is one unbroken run of width times
        // height values.
        shot.pixels_.assign(source, source + shot.pixels_.size());
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied) failWithLastError(L"BitBlt from the screen");
    return shot;
}

namespace {

// Returning FALSE ends the enumeration at the first visible child with a pending update region;
// found carries the address of the caller's bool.
BOOL CALLBACK findUnpainted(HWND child, LPARAM found) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool somethingLeftToPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return true;
    bool found = false;
    EnumChildWindows(window, findUnpainted, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

Screenshot Screenshot::ofDrawnClientArea(HWND window, std::chrono::milliseconds timeout) {
    std::optional<Screenshot> earlier;
    auto earlierAt = std::chrono::steady_clock::now();
    Screenshot shot;
    waitUntil(
        [&] {
            if (somethingLeftToPaint(window)) {
                // Pending paint makes the earlier capture stale, so the comparison starts over
                // with a new pair.
                earlier.reset();
                return false;
            }
            const auto now = std::chrono::steady_clock::now();
            // With a capture at 0 ms, a poll at 40 ms gives up here, and the first at 100 ms or
            // later captures and compares.
            if (earlier && now - earlierAt < 100ms) return false;
            shot = ofClientArea(window);
            const bool alike = earlier && earlier->width_ == shot.width_ &&
                               earlier->height_ == shot.height_ && earlier->pixels_ == shot.pixels_;
            // Kept even when the two differ, so the next comparison is against the newest capture.
            earlier = shot;
            earlierAt = now;
            return alike;
        },
        L"the " + nameWindow(window) + L" to be drawn (nothing left to paint, two captures alike)",
        timeout);
    return shot;
}

COLORREF Screenshot::pixel(int x, int y) const {
    std::uint32_t value = pixels_[static_cast<size_t>(y) * width_ + x];
    // Swaps red and blue: a stored 0x00112233 becomes the COLORREF 0x00332211.
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void Screenshot::saveBmp(const std::wstring& path) const {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16.
    const int rowBytes = (width_ * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width_;
    // Negative height marks the rows as top-down, matching the order in which they are written
    // below.
    header.biHeight = -height_;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(rowBytes * height_);
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    // Reused for each row; the padding bytes at its end are never written to, so they stay zero.
    std::vector<char> row(static_cast<size_t>(rowBytes), 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t value = pixels_[static_cast<size_t>(y) * width_ + x];
            row[x * 3] = static_cast<char>(value & 0xFF);
            row[x * 3 + 1] = static_cast<char>((value >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<char>((value >> 16) & 0xFF);
        }
        out.write(row.data(), rowBytes);
    }
}

}  // namespace korvelle::e2e

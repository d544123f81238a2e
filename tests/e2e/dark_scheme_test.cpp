// The window in a dark colour scheme (button face black, texts white), read back from the
// screen: every caption and label stands out from what is behind it by at least 4.5:1.
// System colours are the whole session's, so this test runs alone and puts them back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "app/control_ids.h"
#include "colour_scheme/colour_scheme.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/screenshot.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using colour_scheme::contrastRatio;

// Sets system colours for the session and puts the previous ones back.
class ScopedSystemColours {
public:
    ScopedSystemColours(std::initializer_list<std::pair<int, COLORREF>> colours) {
        for (auto [element, colour] : colours) {
            elements_.push_back(element);
            previous_.push_back(GetSysColor(element));
            wanted_.push_back(colour);
        }
        EXPECT_TRUE(
            SetSysColors(static_cast<int>(elements_.size()), elements_.data(), wanted_.data()));
    }
    ~ScopedSystemColours() {
        SetSysColors(static_cast<int>(elements_.size()), elements_.data(), previous_.data());
    }
    ScopedSystemColours(const ScopedSystemColours&) = delete;
    ScopedSystemColours& operator=(const ScopedSystemColours&) = delete;

private:
    std::vector<int> elements_;
    std::vector<COLORREF> previous_;
    std::vector<COLORREF> wanted_;
};

struct Region {
    std::wstring name;
    RECT rect;  // in the screenshot
};

// The commonest colour of the region is taken as its background; the text's contrast is
// that of the pixel standing out most from it.
struct RegionColours {
    COLORREF background = 0;
    COLORREF text = 0;
    double contrast = 1.0;
};

RegionColours coloursOf(const Screenshot& shot, const RECT& rect) {
    std::map<COLORREF, int> counts;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) ++counts[shot.pixel(x, y)];
    }
    RegionColours result;
    result.background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    result.text = result.background;
    for (const auto& [colour, count] : counts) {
        double contrast = contrastRatio(colour, result.background);
        if (contrast > result.contrast) {
            result.contrast = contrast;
            result.text = colour;
        }
    }
    return result;
}

RECT rectIn(HWND window, HWND of) {
    RECT client = clientRectOnScreen(window);
    RECT rect{};
    GetWindowRect(of, &rect);
    OffsetRect(&rect, -client.left, -client.top);
    return rect;
}

std::string hex(COLORREF colour) {
    char text[8];
    snprintf(text, sizeof(text), "%02X%02X%02X", GetRValue(colour), GetGValue(colour),
             GetBValue(colour));
    return text;
}

TEST(DarkScheme, EveryCaptionAndLabelStandsOutFromItsBackground) {
    ScopedSystemColours dark{{COLOR_BTNFACE, RGB(0, 0, 0)},
                             {COLOR_BTNTEXT, RGB(0xFF, 0xFF, 0xFF)},
                             {COLOR_WINDOWTEXT, RGB(0xFF, 0xFF, 0xFF)}};
    GameFolder folder = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    KorvelleWindow korvelle(folder);
    ASSERT_EQ(korvelle.versionShown(), L"1.15.1");
    // The program reads the scheme it was started in.
    const Screenshot shot = Screenshot::ofDrawnClientArea(korvelle.window);
    shot.saveBmp(scratchFolder() + L"\\dark-scheme.bmp");
    // The window's own face is the dark one.
    EXPECT_EQ(shot.pixel(2, 2), RGB(0, 0, 0)) << hex(shot.pixel(2, 2));

    std::vector<Region> regions;
    for (const ChildWindow& child : childWindows(korvelle.window)) {
        RECT rect = rectIn(korvelle.window, child.hwnd);
        std::wstring name = child.className + L" '" + child.text + L"'";
        if (child.className == L"KorvelleFlatButton") {
            InflateRect(&rect, -5, -5);  // inside the frame and any hot or focus ring
        } else if (child.className == L"KorvelleFlatGroupBox") {
            // The caption, 8 px in: the strip above the frame's top line, clear of it.
            rect = RECT{rect.left + 8, rect.top, rect.left + 30, rect.top + 12};
        }
        regions.push_back({name, rect});
    }
    ASSERT_GE(regions.size(), 20u);
    for (const Region& region : regions) {
        const RegionColours colours = coloursOf(shot, region.rect);
        EXPECT_GE(colours.contrast, 4.5) << toUtf8(region.name) << ": text " << hex(colours.text)
                                         << " on " << hex(colours.background);
    }
}

}  // namespace
}  // namespace korvelle::e2e

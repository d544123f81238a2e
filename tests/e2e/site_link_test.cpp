// The link label's text fits its box: measured with the program's own font code and the
// label's own font, at 100 % and 150 % scaling. Wine's fonts are not Windows' fonts, so
// the text may take at most 90 % of the width.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "app/controls/font.h"
#include "app/controls/link_label.h"
#include "app/dpi.h"  // scaleToDpi, inline
#include "app/form_fonts.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/text.h"
#include "texts/script.h"

namespace korvelle::e2e {
namespace {

struct TextSize {
    int width = 0;
    int height = 0;
};

// The labels' font in the script the program speaks on this system.
app::controls::FontStyle formFont() {
    return app::formFonts(texts::scriptForUiLanguage(GetUserDefaultUILanguage())).form;
}

TextSize measure(const std::wstring& text, UINT dpi) {
    app::UniqueFont font =
        app::controls::createFont(app::controls::LinkLabel::fontFor(formFont()), dpi);
    EXPECT_TRUE(font) << "CreateFontIndirectW failed";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return {size.cx, metrics.tmHeight};
}

TEST(SiteLink, WholeTextFitsTheLabelAtEveryScaling) {
    GameFolder folder = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    KorvelleWindow korvelle(folder);
    const ChildWindow link = findChildById(korvelle.window, app::control_id::lbl1);
    const std::wstring text = windowText(link.hwnd);
    const std::wstring suffix = L" Tamsa网";
    ASSERT_GT(text.size(), suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);

    // The label's size at 96 DPI, whatever the prefix runs at.
    HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int designWidth = MulDiv(link.width(), 96, screenDpi);
    const int designHeight = MulDiv(link.height(), 96, screenDpi);
    for (UINT dpi : {96u, 144u}) {
        SCOPED_TRACE("DPI " + std::to_string(dpi));
        const TextSize size = measure(text, dpi);
        const int boxWidth = app::scaleToDpi(designWidth, dpi);
        const int boxHeight = app::scaleToDpi(designHeight, dpi);
        EXPECT_LE(size.width * 10, boxWidth * 9)
            << toUtf8(text) << " takes " << size.width << " of " << boxWidth << " px";
        EXPECT_LE(size.height, boxHeight);
    }
}

}  // namespace
}  // namespace korvelle::e2e

// Every text of the window inside its control, in both language tables, at 100, 125, 150
// and 200 % scaling: the real program started at each DPI (the prefix's LogPixels, put
// back afterwards), each child's text measured in the font the program makes for it.
// The site link keeps its right edge and grows leftward where its text needs it.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/control_ids.h"
#include "app/controls/font.h"
#include "app/controls/link_label.h"
#include "app/dpi.h"  // scaleToDpi, inline
#include "app/form_fonts.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/text.h"
#include "texts/script.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// The prefix's LogPixels for the programs started meanwhile; the old value (or none)
// comes back at the end.
class ScopedLogPixels {
public:
    explicit ScopedLogPixels(DWORD dpi) {
        DWORD size = sizeof(previous_);
        DWORD value = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr,
                         &value, &size) == ERROR_SUCCESS) {
            previous_ = value;
        }
        set(dpi);
    }
    ~ScopedLogPixels() {
        if (previous_) {
            set(*previous_);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
        }
    }
    ScopedLogPixels(const ScopedLogPixels&) = delete;
    ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;

private:
    static void set(DWORD dpi) {
        EXPECT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi,
                                  sizeof(dpi)),
                  ERROR_SUCCESS);
    }
    std::optional<DWORD> previous_;
};

// The text's extent in the font, as DrawText lays it out (one line, or wrapped at width).
SIZE extentOf(const std::wstring& text, const app::controls::FontStyle& style, UINT dpi,
              int wrapWidth = 0) {
    app::UniqueFont font = app::controls::createFont(style, dpi);
    EXPECT_TRUE(font) << "CreateFontIndirectW failed";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font.get());
    RECT rect{0, 0, wrapWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_NOPREFIX | (wrapWidth ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, previous);
    DeleteDC(dc);
    return SIZE{rect.right, rect.bottom};
}

struct Scaling {
    texts::Script script;
    UINT dpi;
};

class TextFitTest : public ::testing::TestWithParam<Scaling> {};

TEST_P(TextFitTest, EveryTextFitsItsControl) {
    const auto [script, dpi] = GetParam();
    const ScopedLogPixels logPixels(dpi);
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const std::string_view tag = texts::tagFor(script);
    AppUnderTest app(game.korvelleExe(), game.path(),
                     L"--lang " + std::wstring(tag.begin(), tag.end()));
    const HWND window = app.waitForWindow(kMainWindow);
    waitForText(findChildById(window, id::lbl6).hwnd, L"1.15.1");

    // The program runs at the DPI asked for: its client area scales with it.
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(client.right, app::scaleToDpi(403, dpi)) << "the program did not start at " << dpi;

    const app::FormFonts fonts = app::formFonts(script);
    const int buttonRoom = 2 * app::scaleToDpi(3, dpi);  // frame and focus ring, both sides
    int checked = 0;
    for (const ChildWindow& child : childWindows(window)) {
        SCOPED_TRACE(
            toUtf8(child.className + L" " + std::to_wstring(child.id) + L" '" + child.text + L"'"));
        SIZE text{};
        int roomWidth = child.width();
        int roomHeight = child.height();
        switch (child.id) {
            case id::lbl5:
                continue;  // the folder: shortened in its middle where it is long
            case id::lbl1:
                text = extentOf(child.text, app::controls::LinkLabel::fontFor(fonts.form), dpi);
                // The right edge stays at 398 of 403.
                EXPECT_EQ(child.rect.right, app::scaleToDpi(280, dpi) + app::scaleToDpi(118, dpi));
                break;
            case id::lbl6:
                text = extentOf(child.text, fonts.boldForm, dpi);
                break;
            case id::lbl2:
                text = extentOf(child.text, fonts.notice, dpi, child.width());
                break;
            case id::rzgrpbx1:
                text = extentOf(child.text, fonts.form, dpi);
                roomWidth -= 2 * app::scaleToDpi(8, dpi);
                break;
            default:
                text = extentOf(child.text, fonts.form, dpi);
                if (child.className == L"KorvelleFlatButton") {
                    roomWidth -= buttonRoom;
                    roomHeight -= buttonRoom;
                }
                break;
        }
        EXPECT_GT(text.cx, 0);
        EXPECT_LE(text.cx, roomWidth) << text.cx << " of " << roomWidth << " px";
        EXPECT_LE(text.cy, roomHeight) << text.cy << " of " << roomHeight << " px";
        ++checked;
    }
    EXPECT_EQ(checked, 22);
}

INSTANTIATE_TEST_SUITE_P(BothTables, TextFitTest,
                         testing::Values(Scaling{texts::Script::Simplified, 96},
                                         Scaling{texts::Script::Simplified, 120},
                                         Scaling{texts::Script::Simplified, 144},
                                         Scaling{texts::Script::Simplified, 192},
                                         Scaling{texts::Script::Traditional, 96},
                                         Scaling{texts::Script::Traditional, 120},
                                         Scaling{texts::Script::Traditional, 144},
                                         Scaling{texts::Script::Traditional, 192}),
                         [](const testing::TestParamInfo<Scaling>& info) {
                             return std::string(info.param.script == texts::Script::Simplified
                                                    ? "simplified"
                                                    : "traditional") +
                                    "_" + std::to_string(info.param.dpi);
                         });

}  // namespace
}  // namespace korvelle::e2e

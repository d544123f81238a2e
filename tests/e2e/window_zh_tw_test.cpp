// The real program on a Taiwan system (this test runs under LC_ALL=zh_TW.UTF-8, UI
// language 0x0404): the window and its messages in Traditional Chinese, every text
// inside its control in the font the program draws it with, and the names it stores
// as on any other system.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/controls/font.h"
#include "app/form_fonts.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "texts/language.h"
#include "texts/script.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

constexpr LANGID kChineseTaiwan = 0x0404;
const std::wstring kCaption = L"Korvelle  1.08~1.16各版本合輯";

// The program's own fonts for the Traditional texts.
const app::FormFonts kFonts = app::formFonts(texts::Script::Traditional);
const app::controls::FontStyle& kForm = kFonts.form;
const app::controls::FontStyle& kBold = kFonts.boldForm;
const app::controls::FontStyle& kNotice = kFonts.notice;

struct TextRow {
    const wchar_t* name;
    int id;
    const wchar_t* text;
    app::controls::FontStyle font;
    // Room inside the control: buttons lose their frame and focus ring, the group box
    // its frame and the caption's indent.
    int widthInside;
    int heightInside;
};

// The window's own texts; the displays lbl5 and lbl6 are checked apart.
const TextRow kTexts[] = {
    {L"lbl3", id::lbl3, L"遊戲目錄:", kForm, 60, 13},
    {L"lbl4", id::lbl4, L"遊戲版本:", kForm, 59, 13},
    {L"btn1", id::btn1, L"轉換為 1.15.1", kForm, 154, 24},
    {L"btn2", id::btn2, L"轉換為 1.13e", kForm, 154, 24},
    {L"RzButton1", id::RzButton1, L"轉換為 1.08B", kForm, 154, 24},
    {L"btn3", id::btn3, L"轉換為 1.10", kForm, 154, 24},
    {L"btn4", id::btn4, L"匯入登錄檔", kForm, 154, 24},
    {L"btn5", id::btn5, L"轉換為 sc 1.16.1", kForm, 154, 24},
    {L"btn6", id::btn6, L"轉換為 1.15.3", kForm, 154, 24},
    {L"btn7", id::btn7, L"轉換為 1.14", kForm, 154, 24},
    {L"btn8", id::btn8, L"轉換為 1.11", kForm, 154, 24},
    {L"btn9", id::btn9, L"轉換為 1.13", kForm, 154, 24},
    {L"btn10", id::btn10, L"轉換為 1.12", kForm, 154, 24},
    {L"btn11", id::btn11, L"轉換為 1.09", kForm, 154, 24},
    {L"btn12", id::btn12, L"轉換為 1.15", kForm, 154, 24},
    {L"btn13", id::btn13, L"轉換為 1.13F", kForm, 154, 24},
    {L"rzgrpbx1", id::rzgrpbx1, L"注意", kForm, 353 - 16, 13},
    {L"lbl2", id::lbl2,
     L"使用前請將本工具放置到《星海爭霸》的根目錄下，\r\n或者在執行的時候手動指定根目錄。", kNotice,
     329, 57},
    {L"RzButton2", id::RzButton2, L"還原最初版本", kForm, 147, 19},
    {L"btn14", id::btn14, L"執行星海", kForm, 147, 19},
};

// The extent of each line of text in the font the program makes for the control, with
// its own font code, at 96 DPI.
std::vector<SIZE> lineExtents(const std::wstring& text, const app::controls::FontStyle& font) {
    app::UniqueFont handle = app::controls::createFont(font, 96);
    EXPECT_TRUE(handle) << "CreateFontIndirectW failed";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle.get());
    std::vector<SIZE> extents;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(L"\r\n", start);
        const std::wstring line = text.substr(start, end - start);
        RECT rect{0, 0, 0, 0};
        DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &rect,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        extents.push_back(SIZE{rect.right, rect.bottom});
        if (end == std::wstring::npos) break;
        start = end + 2;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return extents;
}

// Fails unless every line fits the room's width and all lines together its height. The
// prefix's stand-in for 新細明體 is a Ming face too, whose Chinese characters take the
// full em as Windows' do; the labels' room is the same as for the Simplified texts.
void expectFits(const std::wstring& text, const app::controls::FontStyle& font, int widthInside,
                int heightInside) {
    int height = 0;
    for (const SIZE& line : lineExtents(text, font)) {
        EXPECT_LE(line.cx, widthInside)
            << toUtf8(text) << ": " << line.cx << " of " << widthInside << " px";
        EXPECT_GT(line.cx, 0) << toUtf8(text);
        height += line.cy;
    }
    EXPECT_LE(height, heightInside) << toUtf8(text);
}

TEST(TraditionalWindow, TheTestRunsAsOnATaiwanSystem) {
    ASSERT_EQ(GetUserDefaultUILanguage(), kChineseTaiwan)
        << "not run under LC_ALL=zh_TW.UTF-8, or the locale is missing (scripts/setup.sh)";
}

TEST(TraditionalWindow, EveryTextIsTraditionalAndFitsItsControl) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const KorvelleWindow korvelle(game, {L"TForm1", kCaption});
    waitForText(korvelle.versionDisplay(), L"1.15.1");

    const std::wstring caption = windowText(korvelle.window);
    // A sample build says so after the caption, in the same script.
    EXPECT_TRUE(caption == kCaption || caption == kCaption + L"  [範例建置 sample build]")
        << toUtf8(caption);
    for (const TextRow& row : kTexts) {
        SCOPED_TRACE(toUtf8(row.name));
        EXPECT_EQ(windowText(korvelle.control(row.id)), row.text);
        expectFits(row.text, row.font, row.widthInside, row.heightInside);
    }
    EXPECT_EQ(korvelle.directoryShown(), game.pathWithBackslash());
    expectFits(L"1.15.1", kBold, 272, 13);
    const std::wstring link = windowText(korvelle.control(id::lbl1));
    EXPECT_EQ(link.substr(link.size() - 7), L" Tamsa網") << toUtf8(link);
    // Mostly Latin, whose glyphs under Wine are not Windows': at most 90 %, as the link
    // test asks of the Simplified text.
    expectFits(link, kForm, 118 * 9 / 10, 13);

    // The first start's backup goes where any system's program looks for it.
    EXPECT_TRUE(directoryExists(joinPath(game.path(), L"备份")));
}

TEST(TraditionalWindow, WithoutAGameTheNotFoundTextFitsTheDirectoryDisplay) {
    const GameFolder empty = GameFolder::create({.name = L"nogame", .withKorvelle = true});
    const KorvelleWindow korvelle(empty);
    const std::wstring notFound = L"找不到《星海爭霸》，請把本工具複製到遊戲根目錄下執行";
    EXPECT_EQ(korvelle.directoryShown(), notFound);
    expectFits(notFound, kForm, 321, 13);
}

// The displays' other texts, which need a game state to show: measured from the table.
TEST(TraditionalWindow, TheDisplaysOtherTextsFitThem) {
    using texts::TextId;
    const texts::Language& traditional = texts::traditionalChinese();
    const auto text = [&](TextId id) {
        return std::wstring(traditional[static_cast<std::size_t>(id)]);
    };
    expectFits(text(TextId::FolderBusyDisplay), kBold, 272, 13);
    expectFits(text(TextId::UnknownVersion), kBold, 272, 13);
}

TEST(TraditionalWindow, AConversionReportsInTraditionalChinese) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const KorvelleWindow korvelle(game);
    EXPECT_EQ(korvelle.clickAndConfirm(korvelle.control(id::btn7)),
              L"版本轉換完成！ 如果沒有成功，請注意一定要先關閉遊戲！");
    EXPECT_EQ(korvelle.versionShown(), L"1.14");
    EXPECT_TRUE(game.holdsVersion(7));
}

// --lang zh-Hans alone keeps the window Simplified on a Traditional system.
TEST(TraditionalWindow, LangZhHansShowsTheSimplifiedWindow) {
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    AppUnderTest app(game.korvelleExe(), game.path(), L"--lang zh-Hans");
    const HWND window = app.waitForWindow({L"TForm1", L"Korvelle  1.08~1.16各版本合集"});
    EXPECT_EQ(windowText(findChildById(window, id::btn4).hwnd), L"导入注册表");
    EXPECT_EQ(windowText(findChildById(window, id::btn14).hwnd), L"运行星际");
}

}  // namespace
}  // namespace korvelle::e2e

// The version display's longest note fits the display: every level's label with four
// files that are not its own, in either script, measured with the program's own font code and the
// display's font at 100 % and 150 % scaling. Wine's fonts are not Windows' fonts, so the text may
// take at most 90 % of the width.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "app/controls/font.h"
#include "app/dpi.h"  // scaleToDpi, inline
#include "app/form_fonts.h"
#include "switching/identification.h"
#include "switching/level_table.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/text.h"
#include "texts/script.h"
#include "texts/texts.h"

namespace korvelle::e2e {
namespace {

struct TextSize {
    int width = 0;
    int height = 0;
};

TextSize measure(const std::wstring& text, texts::Script script, UINT dpi) {
    app::UniqueFont font = app::controls::createFont(app::formFonts(script).boldForm, dpi);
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

// The most a level's note can say: the executable is the level's, the other four are not.
std::wstring longestNote(const switching::Level& level, texts::Script script) {
    switching::Identification facts;
    facts.gameFound = true;
    facts.gameDir = L"C:\\Games\\StarCraft\\";
    facts.levelIndex = level.index;
    facts.levelLabel = level.label;
    for (const switching::GameFile& file : switching::gameFiles()) {
        switching::GameFileFacts fileFacts;
        fileFacts.number = file.number;
        fileFacts.name = file.backupName;
        fileFacts.check =
            file.marksBackup ? switching::FileCheck::Matches : switching::FileCheck::Missing;
        facts.files.push_back(fileFacts);
    }
    const texts::Texts words(texts::languageFor(script),
                             [](platform::ErrorCode) { return std::wstring(); });
    return words.identification(facts).versionText;
}

TEST(VersionNote, EveryLevelsLongestNoteFitsTheDisplayAtEveryScaling) {
    const GameFolder folder = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    const KorvelleWindow korvelle(folder);
    const ChildWindow display = findChildById(korvelle.window, app::control_id::lbl6);

    // The display's size at 96 DPI, whatever the prefix runs at.
    HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int designWidth = MulDiv(display.width(), 96, screenDpi);
    const int designHeight = MulDiv(display.height(), 96, screenDpi);
    EXPECT_EQ(designWidth, 272);

    // Each script's note in that script's font.
    const struct {
        texts::Script script;
        const wchar_t* fourFiles;
    } scripts[] = {{texts::Script::Simplified, L"4 个文件不符"},
                   {texts::Script::Traditional, L"4 個檔案不符"}};
    for (const auto& [script, fourFiles] : scripts)
        for (const switching::Level& level : switching::levels()) {
            const std::wstring note = longestNote(level, script);
            SCOPED_TRACE(toUtf8(note));
            ASSERT_NE(note.find(fourFiles), std::wstring::npos);
            for (UINT dpi : {96u, 144u}) {
                SCOPED_TRACE("DPI " + std::to_string(dpi));
                const TextSize size = measure(note, script, dpi);
                const int boxWidth = app::scaleToDpi(designWidth, dpi);
                const int boxHeight = app::scaleToDpi(designHeight, dpi);
                EXPECT_LE(size.width * 10, boxWidth * 9)
                    << "takes " << size.width << " of " << boxWidth << " px";
                EXPECT_LE(size.height, boxHeight);
            }
        }
}

}  // namespace
}  // namespace korvelle::e2e

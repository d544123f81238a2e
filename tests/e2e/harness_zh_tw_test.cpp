// The harness's Taiwan locale (a test declared LOCALE zh_TW.UTF-8 in tests/e2e/CMakeLists.txt
// runs under LC_ALL=zh_TW.UTF-8): the test program and what it starts get the UI language
// of Chinese (Taiwan), and the prefix has a Traditional Chinese face under the name the
// program asks for.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/environment.h"

namespace korvelle::e2e {
namespace {

constexpr LANGID kChineseTaiwan = 0x0404;

TEST(HarnessZhTw, TheTestAndTheProgramsItStartsHaveTheTaiwanUiLanguage) {
    ASSERT_EQ(GetUserDefaultUILanguage(), kChineseTaiwan)
        << "not run under LC_ALL=zh_TW.UTF-8, or the locale is missing (scripts/setup.sh)";
    AppUnderTest sample(besideTestProgram(L"e2e_sample_app.exe"), scratchFolder(),
                        L"--ui-language");
    EXPECT_EQ(sample.waitForExit(kStartTimeout), kChineseTaiwan);
}

// The font behind a face name (its full name), and whether it has a glyph for every
// character.
struct FaceCheck {
    std::wstring fullName;
    bool hasEveryGlyph = false;
};

FaceCheck checkFace(const wchar_t* face, BYTE charset, const std::wstring& text) {
    LOGFONTW logFont{};
    logFont.lfHeight = -12;
    logFont.lfCharSet = charset;
    lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&logFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    FaceCheck check;
    if (UINT size = GetOutlineTextMetricsW(dc, 0, nullptr)) {
        std::string buffer(size, '\0');
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(dc, size, metrics)) {
            check.fullName = reinterpret_cast<const wchar_t*>(
                buffer.data() + reinterpret_cast<UINT_PTR>(metrics->otmpFullName));
        }
    }
    std::wstring glyphs(text.size(), L'\0');
    auto* indices = reinterpret_cast<WORD*>(glyphs.data());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), indices,
                         GGI_MARK_NONEXISTING_GLYPHS) == text.size()) {
        check.hasEveryGlyph = true;
        for (size_t i = 0; i < text.size(); ++i) {
            if (indices[i] == 0xFFFF) check.hasEveryGlyph = false;
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return check;
}

TEST(HarnessZhTw, TheTraditionalFaceIsAMingFaceWithTheTraditionalGlyphs) {
    const std::wstring text = L"星海爭霸 匯入登錄檔 轉換為 1.15.1";
    const FaceCheck standIn = checkFace(L"AR PL UMing TW", CHINESEBIG5_CHARSET, text);
    ASSERT_NE(standIn.fullName.find(L"UMing TW"), std::wstring::npos)
        << "fonts-arphic-uming is not installed (scripts/setup.sh)";
    for (const wchar_t* face : {L"新細明體", L"PMingLiU"}) {
        const FaceCheck check = checkFace(face, CHINESEBIG5_CHARSET, text);
        EXPECT_EQ(check.fullName, standIn.fullName) << face;
        EXPECT_TRUE(check.hasEveryGlyph) << face;
    }
}

}  // namespace
}  // namespace korvelle::e2e

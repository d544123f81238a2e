// The colours the controls draw with: readable in light and dark schemes, the system's
// own in high contrast, and the designed look where the scheme is the default light one.
#include "colour_scheme/colour_scheme.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelle::colour_scheme {
namespace {

// Red sits in the low byte and blue in the third, so kBlue is 0xFF0000 as a number. The shifts in
// the hue checks and the hex in failure messages follow that order.
constexpr Rgb kBlue = rgb(0x00, 0x00, 0xFF);
constexpr Rgb kRed = rgb(0xFF, 0x00, 0x00);
constexpr Rgb kPurple = rgb(0x80, 0x00, 0x80);

// Relies on the member defaults of SystemColours being the default light scheme. The schemes below
// start from the same defaults and change just the fields they name.
SystemColours lightScheme() { return SystemColours{}; }

SystemColours darkScheme() {
    SystemColours dark;
    dark.buttonFace = rgb(0x00, 0x00, 0x00);
    dark.buttonText = rgb(0xFF, 0xFF, 0xFF);
    dark.windowText = rgb(0xFF, 0xFF, 0xFF);
    dark.grayText = rgb(0x80, 0x80, 0x80);
    return dark;
}

// The hard case between light and dark: on #808080 black reaches 5.32:1 but white just 3.95:1, so
// a replacement that needs 4.5:1 has to be darker. Blue (2.18:1), red (1.01:1) and purple (2.38:1)
// all fall short here.
SystemColours midGreyScheme() {
    SystemColours grey;
    grey.buttonFace = rgb(0x80, 0x80, 0x80);
    return grey;
}

// Wine's default highlight, #3096FA: 2.77:1 on the buttons' light face.
constexpr Rgb kWineHighlight = rgb(0x30, 0x96, 0xFA);

SystemColours wineLightScheme() {
    SystemColours wine;
    wine.highlight = kWineHighlight;
    return wine;
}

// The same highlight that is too faint on the light face reaches about 6.9:1 on black, so here it
// can stay as it is.
SystemColours wineDarkScheme() {
    SystemColours wine = darkScheme();
    wine.highlight = kWineHighlight;
    return wine;
}

// Highlight, hot light and grey text differ from each other and from the white text, so a control
// that picks the wrong one of them fails its comparison.
SystemColours highContrastBlack() {
    SystemColours system = darkScheme();
    system.highContrast = true;
    system.highlight = rgb(0x1A, 0xEB, 0xFF);
    system.hotLight = rgb(0xFF, 0xFF, 0x00);
    system.grayText = rgb(0x3F, 0xF2, 0x3F);
    return system;
}

TEST(ContrastRatio, MatchesTheKnownValues) {
    // The extreme is (1 + 0.05) / (0 + 0.05) = 21. It is checked in both orders because callers
    // may pass text and face either way round.
    EXPECT_NEAR(contrastRatio(rgb(0, 0, 0), rgb(0xFF, 0xFF, 0xFF)), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(rgb(0xFF, 0xFF, 0xFF), rgb(0, 0, 0)), 21.0, 1e-9);
    // Blue's luminance is 0.0722, which gives 1.05 / 0.1222 = 8.59.
    EXPECT_NEAR(contrastRatio(kBlue, rgb(0xFF, 0xFF, 0xFF)), 8.59, 0.01);
    EXPECT_NEAR(contrastRatio(kRed, rgb(0xFF, 0xFF, 0xFF)), 4.00, 0.01);
    EXPECT_NEAR(contrastRatio(rgb(0x77, 0x77, 0x77), rgb(0x77, 0x77, 0x77)), 1.0, 1e-9);
}

TEST(LabelTextColour, KeepsTheDesignedColoursOnTheDefaultLightFace) {
    for (Rgb designed : {kBlue, kRed, kPurple}) {
        EXPECT_EQ(labelTextColour(designed, LabelKind::text, lightScheme()), designed);
        EXPECT_EQ(labelTextColour(designed, LabelKind::link, lightScheme()), designed);
    }
    // kSystemText stands for "whatever the scheme's text is" and is resolved to windowText, not
    // drawn as a colour of its own.
    EXPECT_EQ(labelTextColour(kSystemText, LabelKind::text, lightScheme()),
              lightScheme().windowText);
}

// The name becomes the suffix of the test's name, so it may hold letters, digits and underscores
// but no spaces or hyphens.
struct SchemeCase {
    const char* name;
    SystemColours system;
};

class EveryScheme : public testing::TestWithParam<SchemeCase> {};

TEST_P(EveryScheme, LabelTextIsReadableOnTheFace) {
    const SystemColours& system = GetParam().system;
    for (Rgb designed : {kBlue, kRed, kPurple}) {
        for (LabelKind kind : {LabelKind::text, LabelKind::link}) {
            Rgb chosen = labelTextColour(designed, kind, system);
            // A designed colour may stay from 3:1 on, as red does, which has 4.00:1 even on pure
            // white; a replacement has no such excuse and must reach 4.5:1. In high contrast the
            // colours are the user's, and 1.0 is the least a ratio can be, so that bound accepts
            // them as they come.
            double minimum = system.highContrast ? 1.0 : (chosen == designed ? 3.0 : 4.5);
            EXPECT_GE(contrastRatio(chosen, system.buttonFace), minimum)
                << std::hex << "designed " << designed << " chosen " << chosen;
        }
    }
}

TEST_P(EveryScheme, ButtonCaptionsAreReadableOnTheButtonFace) {
    ButtonColours colours = buttonColours(GetParam().system);
    EXPECT_GE(contrastRatio(colours.caption, colours.face), 4.5);
    EXPECT_GE(contrastRatio(colours.caption, colours.pressedFace), 4.5);
    EXPECT_GE(contrastRatio(colours.disabledCaption, colours.face), 4.5);
}

// The focused look against the unfocused one: a button's ring lies on its own face, a
// label's and the group box's on the window's face.
TEST_P(EveryScheme, FocusMarkStandsOutFromTheUnfocusedLook) {
    const SystemColours& system = GetParam().system;
    // In high contrast the mark is the system's highlight, whatever its contrast; the HighContrast
    // test below compares it for equality instead.
    if (system.highContrast) GTEST_SKIP() << "the system's own colours";
    ButtonColours button = buttonColours(system);
    EXPECT_GE(contrastRatio(button.focusRing, button.face), kFocusMarkContrast)
        << std::hex << button.focusRing;
    Rgb mark = focusMarkColour(system.buttonFace, system);
    EXPECT_GE(contrastRatio(mark, system.buttonFace), kFocusMarkContrast) << std::hex << mark;
}

INSTANTIATE_TEST_SUITE_P(Schemes, EveryScheme,
                         testing::Values(SchemeCase{"light", lightScheme()},
                                         SchemeCase{"dark", darkScheme()},
                                         SchemeCase{"mid_grey", midGreyScheme()},
                                         SchemeCase{"wine_light", wineLightScheme()},
                                         SchemeCase{"wine_dark", wineDarkScheme()},
                                         SchemeCase{"high_contrast", highContrastBlack()}),
                         [](const testing::TestParamInfo<SchemeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LabelTextColour, OnADarkFaceLightensOnlyWhatItWouldHide) {
    Rgb blue = labelTextColour(kBlue, LabelKind::text, darkScheme());
    Rgb purple = labelTextColour(kPurple, LabelKind::link, darkScheme());
    EXPECT_NE(blue, kBlue);
    EXPECT_NE(purple, kPurple);
    // The hue stays: blue keeps blue as its strongest channel, purple red and blue over green.
    EXPECT_GT((blue >> 16) & 0xFF, blue & 0xFF);
    // Two separate comparisons, since purple has two strong channels: lightening towards white
    // must not let green catch up with either.
    EXPECT_GT(purple & 0xFF, (purple >> 8) & 0xFF);
    EXPECT_GT((purple >> 16) & 0xFF, (purple >> 8) & 0xFF);
    // Pure red already reads on black (5.25:1) and stays.
    EXPECT_EQ(labelTextColour(kRed, LabelKind::text, darkScheme()), kRed);
}

TEST(ButtonColours, OwnFaceGetsAFixedCaptionWhateverTheSystemTextIs) {
    ButtonColours light = buttonColours(lightScheme());
    ButtonColours dark = buttonColours(darkScheme());
    // The face is the program's own, not the scheme's. In the dark scheme buttonText is white, so
    // a caption taken from it would vanish on this near-white face.
    EXPECT_EQ(light.face, rgb(0xF4, 0xF4, 0xF0));
    EXPECT_EQ(dark.face, light.face);
    EXPECT_EQ(dark.caption, light.caption);
    EXPECT_EQ(light.caption, rgb(0x00, 0x00, 0x00));
}

TEST(FocusMark, KeepsTheHighlightWhereItStandsOutAndShadesItOtherwise) {
    // Windows' default highlight on the light faces, and Wine's on the dark one.
    EXPECT_EQ(buttonColours(lightScheme()).focusRing, lightScheme().highlight);
    EXPECT_EQ(focusMarkColour(wineDarkScheme().buttonFace, wineDarkScheme()), kWineHighlight);
    // Wine's on the light face is shaded darker and stays blue.
    const Rgb shaded = buttonColours(wineLightScheme()).focusRing;
    EXPECT_NE(shaded, kWineHighlight);
    EXPECT_GT((shaded >> 16) & 0xFF, shaded & 0xFF);
    // An upper bound beside the lower one in FocusMarkStandsOutFromTheUnfocusedLook: simply
    // falling back to black would stand out too, but would fail here.
    EXPECT_LT(contrastRatio(shaded, rgb(0xF4, 0xF4, 0xF0)), 4.5) << "shaded no further than needed";
    // A dark highlight on a black face is lightened.
    SystemColours dark = darkScheme();
    // #000080 has about 1.31:1 on black, so it cannot serve as a mark unchanged.
    dark.highlight = rgb(0x00, 0x00, 0x80);
    EXPECT_NE(focusMarkColour(dark.buttonFace, dark), dark.highlight);
}

TEST(HighContrast, EveryControlUsesTheSystemColours) {
    const SystemColours system = highContrastBlack();
    ButtonColours button = buttonColours(system);
    EXPECT_EQ(button.face, system.buttonFace);
    EXPECT_EQ(button.pressedFace, system.buttonFace);
    EXPECT_EQ(button.caption, system.buttonText);
    EXPECT_EQ(button.disabledCaption, system.grayText);
    EXPECT_EQ(button.frame, system.buttonText);
    for (Rgb ring : button.hotRing) EXPECT_EQ(ring, system.highlight);
    EXPECT_EQ(button.focusRing, system.highlight);
    EXPECT_EQ(focusMarkColour(system.buttonFace, system), system.highlight);

    // The designed colour gives way completely in high contrast: blue, red and the system-text
    // marker all end as windowText, while links below take hotLight.
    for (Rgb designed : {kBlue, kRed, kSystemText}) {
        EXPECT_EQ(labelTextColour(designed, LabelKind::text, system), system.windowText);
    }
    EXPECT_EQ(labelTextColour(kRed, LabelKind::link, system), system.hotLight);
    EXPECT_EQ(labelTextColour(kPurple, LabelKind::link, system), system.hotLight);
}

}  // namespace
}  // namespace korvelle::colour_scheme

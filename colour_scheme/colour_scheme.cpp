#include "colour_scheme/colour_scheme.h"

#include <algorithm>
#include <cmath>

namespace korvelle::colour_scheme {
namespace {

constexpr Rgb kBlack = rgb(0x00, 0x00, 0x00);
constexpr Rgb kWhite = rgb(0xFF, 0xFF, 0xFF);

// The contrast text needs to be read comfortably.
constexpr double kReadable = 4.5;
// A colour shaded for a face aims higher: smoothed thin strokes come out paler.
constexpr double kShadedTarget = 7.0;
// Below this a designed colour counts as hidden even on a light face.
constexpr double kBarelyReadable = 3.0;

std::uint32_t channel(Rgb colour, int shift) { return (colour >> shift) & 0xFFu; }

double linear(std::uint32_t value) {
    double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb colour) {
    return 0.2126 * linear(channel(colour, 0)) + 0.7152 * linear(channel(colour, 8)) +
           0.0722 * linear(channel(colour, 16));
}

bool isLight(Rgb background) {
    return contrastRatio(background, kBlack) >= contrastRatio(background, kWhite);
}

Rgb mix(Rgb from, Rgb to, double share) {
    auto blend = [&](int shift) {
        double value = channel(from, shift) +
                       (static_cast<double>(channel(to, shift)) - channel(from, shift)) * share;
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    return rgb(blend(0), blend(8), blend(16));
}

// The colour's hue shaded toward black or white, whichever the background needs, just
// far enough to reach the target contrast.
Rgb shadedTo(double target, Rgb colour, Rgb background) {
    const Rgb towards = isLight(background) ? kBlack : kWhite;
    for (int step = 1; step <= 20; ++step) {
        Rgb shaded = mix(colour, towards, step / 20.0);
        if (contrastRatio(shaded, background) >= target) return shaded;
    }
    return towards;
}

}  // namespace

double contrastRatio(Rgb first, Rgb second) {
    double a = luminance(first) + 0.05;
    double b = luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

ButtonColours buttonColours(const SystemColours& system) {
    if (system.highContrast) {
        return ButtonColours{
            system.buttonFace, system.buttonFace,
            system.buttonText, {system.highlight, system.highlight, system.highlight},
            system.highlight,  system.buttonText,
            system.grayText};
    }
    constexpr Rgb kFace = rgb(0xF4, 0xF4, 0xF0);
    return ButtonColours{kFace,
                         rgb(0xE2, 0xE2, 0xDC),
                         rgb(0x00, 0x3C, 0x74),
                         {rgb(0xFF, 0xD8, 0x8E), rgb(0xF8, 0xBA, 0x52), rgb(0xF0, 0x9B, 0x14)},
                         focusMarkColour(kFace, system),
                         kBlack,
                         rgb(0x6D, 0x6D, 0x6D)};
}

Rgb focusMarkColour(Rgb background, const SystemColours& system) {
    if (system.highContrast) return system.highlight;
    if (contrastRatio(system.highlight, background) >= kFocusMarkContrast) return system.highlight;
    return shadedTo(kFocusMarkContrast, system.highlight, background);
}

Rgb labelTextColour(Rgb designed, LabelKind kind, const SystemColours& system) {
    if (system.highContrast) {
        return kind == LabelKind::link ? system.hotLight : system.windowText;
    }
    if (designed == kSystemText) return system.windowText;
    // The designed colours were chosen for a light face and keep their look there.
    if (isLight(system.buttonFace) &&
        contrastRatio(designed, system.buttonFace) >= kBarelyReadable) {
        return designed;
    }
    if (contrastRatio(designed, system.buttonFace) >= kReadable) return designed;
    return shadedTo(kShadedTarget, designed, system.buttonFace);
}

}  // namespace korvelle::colour_scheme

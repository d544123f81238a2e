// Which colours the controls draw with, decided from the system's colours and its
// high-contrast setting. Portable: the controls read the system and paint; this only
// chooses, so it is tested natively.
#pragma once

#include <cstdint>

namespace korvelle::colour_scheme {

// A colour laid out as a Windows COLORREF: 0x00BBGGRR.
using Rgb = std::uint32_t;

constexpr Rgb rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | (green << 8) | (blue << 16);
}

// The contrast ratio of two colours (1 to 21) as WCAG 2 defines it.
double contrastRatio(Rgb first, Rgb second);

// What the controls read from the system.
struct SystemColours {
    bool highContrast = false;
    Rgb buttonFace = rgb(0xF0, 0xF0, 0xF0);
    Rgb buttonText = rgb(0x00, 0x00, 0x00);
    Rgb windowText = rgb(0x00, 0x00, 0x00);
    Rgb grayText = rgb(0x6D, 0x6D, 0x6D);
    Rgb highlight = rgb(0x00, 0x78, 0xD7);
    Rgb hotLight = rgb(0x00, 0x66, 0xCC);  // the system's hyperlink colour
};

// A flat button's colours. Its light face is our own, so its caption is ours too and
// stays readable whatever the system's text colour is; in high contrast everything
// comes from the system.
struct ButtonColours {
    Rgb face;
    Rgb pressedFace;
    Rgb frame;
    Rgb hotRing[3];  // outermost first
    Rgb focusRing;
    Rgb caption;
    Rgb disabledCaption;
};
ButtonColours buttonColours(const SystemColours& system);

// The colour of a focus mark (a ring at least 2 px thick) drawn where the unfocused
// control shows `background`: the system's highlight where it stands out from it by
// kFocusMarkContrast, otherwise the highlight shaded toward black or white until it does;
// in high contrast the system's highlight as it is.
inline constexpr double kFocusMarkContrast = 3.0;
Rgb focusMarkColour(Rgb background, const SystemColours& system);

// The colour of a label's text drawn over the system's button face. `designed` is the
// label's own colour, chosen for a light face; kSystemText means the system's text colour.
enum class LabelKind { text, link };
inline constexpr Rgb kSystemText = 0xFFFFFFFFu;
Rgb labelTextColour(Rgb designed, LabelKind kind, const SystemColours& system);

}  // namespace korvelle::colour_scheme

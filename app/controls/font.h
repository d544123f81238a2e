// The controls' fonts: a style at 96 DPI, made for the DPI of the monitor.
#pragma once

#include <windows.h>

#include "app/gdi_handles.h"

namespace korvelle::app::controls {

// Height is the character height in pixels at 96 DPI. The character set is
// that of the texts drawn in the font.
struct FontStyle {
    const wchar_t* face = L"MS Sans Serif";
    int pixelHeight = 11;
    bool bold = false;
    bool underline = false;
    BYTE charset = GB2312_CHARSET;
};

// A font of the given style at the given DPI. The Chinese character set
// (GB2312 or Big5) makes the font mapper pick a face that carries the glyphs
// when the named face lacks them.
UniqueFont createFont(const FontStyle& style, UINT dpi);

}  // namespace korvelle::app::controls

#include "app/controls/font.h"

#include "app/dpi.h"

namespace korvelle::app::controls {

UniqueFont createFont(const FontStyle& style, UINT dpi) {
    LOGFONTW logFont{};
    logFont.lfHeight = -scaleToDpi(style.pixelHeight, dpi);
    logFont.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfUnderline = style.underline ? TRUE : FALSE;
    logFont.lfCharSet = style.charset;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(logFont.lfFaceName, style.face, LF_FACESIZE);
    return UniqueFont(CreateFontIndirectW(&logFont));
}

}  // namespace korvelle::app::controls

// The fonts of the main window's controls, in the faces and character set of
// the script its texts are in; shared with the tests that measure its texts.
#pragma once

#include "app/controls/font.h"
#include "texts/script.h"

namespace korvelle::app {

struct FormFonts {
    controls::FontStyle form;      // labels and buttons
    controls::FontStyle boldForm;  // the version display
    controls::FontStyle notice;    // the notice in the group box
};

inline FormFonts formFonts(texts::Script script) {
    const texts::ScriptStyle& style = texts::styleFor(script);
    return FormFonts{
        controls::FontStyle{style.formFace, 11, false, false, style.charset},
        controls::FontStyle{style.formFace, 11, true, false, style.charset},
        controls::FontStyle{style.noticeFace, 12, false, false, style.charset},
    };
}

}  // namespace korvelle::app

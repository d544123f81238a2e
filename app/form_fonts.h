// The fonts of the main window's controls, shared with the tests that measure its texts.
#pragma once

#include "app/controls/font.h"

namespace korvelle::app {

inline const controls::FontStyle kFormFont{L"MS Sans Serif", 11};
inline const controls::FontStyle kBoldFormFont{L"MS Sans Serif", 11, true};
inline const controls::FontStyle kNoticeFont{L"宋体", 12};

}  // namespace korvelle::app

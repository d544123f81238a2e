// The window's words: the texts library in the program's language, with the
// system's error texts from the one Windows error formatter.
#pragma once

#include <string>

#include "app/texts/texts.h"

namespace korvelle::app {

const texts::Texts& wording();

// A text for a std::runtime_error: UTF-8, as fromExceptionText reads it back.
std::string exceptionText(texts::TextId id);

}  // namespace korvelle::app

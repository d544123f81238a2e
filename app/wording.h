// The window's words: the texts library in the program's script, with the
// system's error texts from the one Windows error formatter.
#pragma once

#include <string>

#include "texts/script.h"
#include "texts/texts.h"

namespace korvelle::app {

// The script the program speaks: the one chosen with chooseScript, else the one
// of the user's UI language (Traditional for Taiwan, Hong Kong and Macao).
texts::Script script();
// An explicit choice; takes effect only before the first call of script() or
// wording(), as a command-line option does.
void chooseScript(texts::Script chosen);

const texts::Texts& wording();

// A text for a std::runtime_error: UTF-8, as fromExceptionText reads it back.
std::string exceptionText(texts::TextId id);

}  // namespace korvelle::app

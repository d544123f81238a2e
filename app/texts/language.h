// A language: one text for every TextId.
#pragma once

#include <array>
#include <string_view>

#include "app/texts/text_id.h"

namespace korvelle::texts {

using Language = std::array<std::wstring_view, kTextCount>;

// The program's texts as they have always read.
const Language& simplifiedChinese();

}  // namespace korvelle::texts

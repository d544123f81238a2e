// A language: one text for every TextId.
#pragma once

#include <array>
#include <string_view>

#include "texts/text_id.h"

namespace korvelle::texts {

using Language = std::array<std::wstring_view, kTextCount>;

// The program's texts as they have always read.
const Language& simplifiedChinese();
// The same for players in Taiwan, Hong Kong and Macao: their script and their
// terms (星海爭霸, 登錄檔, 執行, 檔案), the same meaning and about the same length.
const Language& traditionalChinese();

}  // namespace korvelle::texts

// Building a language from its rows, so that a table lists each text beside
// its id in any order and the compiler checks that none is missing.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "texts/language.h"

namespace korvelle::texts {

using TextRow = std::pair<TextId, std::wstring_view>;

template <std::size_t N>
constexpr Language languageFromRows(const TextRow (&rows)[N]) {
    Language language{};
    for (const auto& [id, text] : rows) language[static_cast<std::size_t>(id)] = text;
    return language;
}

// False when an id has no text, which is also what an id given twice leaves.
constexpr bool hasEveryText(const Language& language) {
    for (std::wstring_view text : language) {
        if (text.empty()) return false;
    }
    return true;
}

}  // namespace korvelle::texts

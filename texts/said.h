// What to say, without its words: a text id and the values that go in its
// places. A Texts renders it in its language; the system's text for an error
// code is asked of its formatter only then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/error.h"
#include "texts/text_id.h"

namespace korvelle::texts {

struct Value;

struct Said {
    TextId id{};
    // {0}, {1}, ... of the id's pattern; a place with no value stays empty.
    std::vector<Value> values;

    // Defined below, where Value is complete.
    bool operator==(const Said& other) const;
};

// A system error code, worded by the formatter.
struct SystemError {
    platform::ErrorCode code = platform::error::kSuccess;
    // Inside a sentence of the pattern's own: without the system's full stop.
    bool inSentence = false;
    // Put in place of "%1", which some system texts name their object by.
    std::optional<std::wstring> object;

    bool operator==(const SystemError&) const = default;
};

struct Number {
    std::uint64_t value = 0;

    bool operator==(const Number&) const = default;
};

// Values one after another with the text of separator between them.
struct List {
    TextId separator{};
    std::vector<Value> items;

    bool operator==(const List& other) const;
};

struct Value {
    // Verbatim words (a path, a file name, a level's label), a number, an
    // error code, another said-thing or a list of values.
    using Content = std::variant<std::wstring, Number, SystemError, Said, List>;
    Content content;

    Value(std::wstring text) : content(std::move(text)) {}
    Value(std::wstring_view text) : content(std::wstring(text)) {}
    Value(const wchar_t* text) : content(std::wstring(text)) {}
    Value(Number number) : content(number) {}
    Value(SystemError error) : content(std::move(error)) {}
    Value(Said said) : content(std::move(said)) {}
    Value(List list) : content(std::move(list)) {}

    bool operator==(const Value&) const = default;
};

inline bool Said::operator==(const Said& other) const {
    return id == other.id && values == other.values;
}

inline bool List::operator==(const List& other) const {
    return separator == other.separator && items == other.items;
}

// A message: its lines, in order; empty when there is nothing to say.
using Message = std::vector<Said>;

}  // namespace korvelle::texts

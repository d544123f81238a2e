#include "command_line/canonical_arguments.h"

#include <algorithm>
#include <optional>

namespace korvelle::command_line {
namespace {

bool isNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'-';
}

wchar_t lowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

struct OptionSpelling {
    std::wstring name;                  // "--name", lower case
    std::optional<std::wstring> value;  // after "=" or ":"
};

// The option an argument spells, or nullopt for a value or anything else.
std::optional<OptionSpelling> optionSpelled(const std::wstring& argument) {
    size_t start = 0;
    if (argument.rfind(L"--", 0) == 0) {
        start = 2;
    } else if (!argument.empty() && (argument[0] == L'-' || argument[0] == L'/')) {
        start = 1;
    } else {
        return std::nullopt;
    }
    if (argument.compare(start, std::wstring::npos, L"?") == 0)
        return OptionSpelling{L"--help", std::nullopt};
    size_t end = start;
    // A name starts with a letter or digit: "--" alone and "/-x" are no options.
    if (end < argument.size() && argument[end] != L'-') {
        while (end < argument.size() && isNameCharacter(argument[end])) ++end;
    }
    if (end == start) return std::nullopt;
    OptionSpelling option{L"--", std::nullopt};
    for (size_t i = start; i < end; ++i) option.name += lowerAscii(argument[i]);
    if (option.name == L"--h") option.name = L"--help";
    if (end < argument.size()) {
        // "/home/x" is a path, not the option "home".
        if (argument[end] != L'=' && argument[end] != L':') return std::nullopt;
        option.value = argument.substr(end + 1);
    }
    return option;
}

bool takesValue(const std::wstring& name) {
    return std::any_of(kValueOptions.begin(), kValueOptions.end(), [&](std::string_view option) {
        return std::equal(name.begin(), name.end(), option.begin(), option.end());
    });
}

}  // namespace

std::vector<CanonicalArgument> canonicalArguments(const std::vector<std::wstring>& typed) {
    std::vector<CanonicalArgument> canonical;
    canonical.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        std::optional<OptionSpelling> option = optionSpelled(typed[i]);
        if (!option) {
            canonical.push_back({typed[i], typed[i]});
            continue;
        }
        const size_t first = i;
        // The next argument is this option's value, whatever it looks like.
        if (!option->value && takesValue(option->name) && i + 1 < typed.size())
            option->value = typed[++i];
        std::wstring spelled = option->name;
        if (option->value) spelled += L'=' + *option->value;
        canonical.push_back({std::move(spelled), typed[first]});
    }
    return canonical;
}

}  // namespace korvelle::command_line

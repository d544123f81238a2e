#include "command_line/path_argument.h"

#include <string_view>

namespace korvelle::command_line {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool startsWithFolded(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Whether GetFullPathNameW would leave the path (after the prefix) as it is:
// no '/', no empty, "." or ".." name, no name ending in a dot or a space.
// from: where the names start.
bool isNormalised(std::wstring_view path, size_t from) {
    if (path.find(L'/') != std::wstring_view::npos) return false;
    size_t start = from;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring_view::npos) end = path.size();
        const std::wstring_view name = path.substr(start, end - start);
        const bool last = end == path.size();
        // A trailing backslash ends the path with an empty name: that one is allowed.
        if (name.empty() && !last) return false;
        if (!name.empty() && (name.back() == L'.' || name.back() == L' ')) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::variant<std::wstring, PathRefusal> readPathArgument(const std::wstring& value) {
    const std::wstring_view path(value);
    // "\\.\", "//?/", "\\?/" and the like: the device namespace.
    const bool deviceLike = path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) &&
                            (path[2] == L'.' || path[2] == L'?') && isSeparator(path[3]);
    if (!deviceLike) return value;
    if (path.substr(0, 4) != L"\\\\?\\") return PathRefusal::DevicePath;
    const std::wstring_view rest = path.substr(4);
    // "C:\…"
    if (rest.size() >= 3 && isDriveLetter(rest[0]) && rest[1] == L':' && rest[2] == L'\\') {
        if (!isNormalised(rest, 3)) return PathRefusal::LongPathNotNormalised;
        return std::wstring(rest);
    }
    // "UNC\server\share\…": a server and a share, both named.
    if (startsWithFolded(rest, L"UNC\\")) {
        const std::wstring plain = L"\\\\" + std::wstring(rest.substr(4));
        const size_t share = plain.find(L'\\', 2);
        if (share == std::wstring::npos || share == 2 || share + 1 >= plain.size() ||
            plain[share + 1] == L'\\')
            return PathRefusal::LongPathNotNormalised;
        if (!isNormalised(plain, 2)) return PathRefusal::LongPathNotNormalised;
        return plain;
    }
    return PathRefusal::DevicePath;
}

}  // namespace korvelle::command_line

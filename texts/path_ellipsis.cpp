#include "texts/path_ellipsis.h"

namespace korvelle::texts {
namespace {

constexpr std::wstring_view kEllipsis = L"...";

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Where the root ends: after "C:\", after "\\server\share\", or after a leading "\".
std::size_t rootLength(std::wstring_view path) {
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i) {
            if (isSeparator(path[i]) && ++separators == 2) return i + 1;
        }
        return path.size();
    }
    if (path.size() >= 3 && path[1] == L':' && isSeparator(path[2])) return 3;
    if (!path.empty() && isSeparator(path[0])) return 1;
    return 0;
}

// Where the last name begins, with the separator before it: "\StarCraft\" of
// "C:\Games\StarCraft\".
std::size_t lastNameStart(std::wstring_view path, std::size_t root) {
    std::size_t end = path.size();
    while (end > root && isSeparator(path[end - 1])) --end;
    while (end > root && !isSeparator(path[end - 1])) --end;
    return end > root ? end - 1 : root;
}

bool splitsSurrogatePair(std::wstring_view text, std::size_t at) {
    return at > 0 && at < text.size() && text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF;
}

}  // namespace

std::wstring shortenPath(std::wstring_view path, int width, const TextWidth& widthOf) {
    if (widthOf(path) <= width) return std::wstring(path);
    const std::size_t root = rootLength(path);
    const std::size_t tail = lastNameStart(path, root);
    if (tail <= root) return std::wstring(path);  // nothing between to give way

    const std::wstring_view head = path.substr(0, root);
    const std::wstring_view middle = path.substr(root, tail - root);
    const std::wstring_view last = path.substr(tail);
    auto shortened = [&](std::size_t kept) {
        std::wstring text(head);
        text += middle.substr(0, kept);
        text += kEllipsis;
        text += last;
        return text;
    };
    // The longest start of the middle that fits; the width grows with what is kept.
    std::size_t fits = 0;
    std::size_t tooLong = middle.size();
    while (tooLong - fits > 1) {
        const std::size_t kept = fits + (tooLong - fits) / 2;
        if (widthOf(shortened(kept)) <= width) {
            fits = kept;
        } else {
            tooLong = kept;
        }
    }
    if (splitsSurrogatePair(middle, fits)) --fits;
    return shortened(fits);
}

}  // namespace korvelle::texts

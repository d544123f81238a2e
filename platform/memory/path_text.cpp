#include "platform/memory/path_text.h"

#include <vector>

namespace korvelle::platform::memory {

std::wstring foldCase(std::wstring_view text) {
    std::wstring folded(text);
    for (wchar_t& c : folded) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return folded;
}

bool containsFolded(std::wstring_view text, std::wstring_view part) {
    return foldCase(text).find(foldCase(part)) != std::wstring::npos;
}

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool hasDrive(std::wstring_view path) {
    return path.size() >= 2 && path[1] == L':' &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool isUnc(std::wstring_view path) {
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

}  // namespace

NormalPath normalisePath(std::wstring_view path, std::wstring_view baseDirectory) {
    const bool trailing = !path.empty() && isSeparator(path.back());

    std::wstring full;
    if (hasDrive(path) || isUnc(path)) {
        full = path;
    } else if (!path.empty() && isSeparator(path[0])) {
        // Rooted on the current drive.
        full = std::wstring(baseDirectory.substr(0, 2)) + std::wstring(path);
    } else {
        full = std::wstring(baseDirectory) + L"\\" + std::wstring(path);
    }

    std::wstring root;
    std::size_t pos = 0;
    if (isUnc(full)) {
        root = L"\\";
        pos = 2;
    } else if (hasDrive(full)) {
        root = full.substr(0, 2);
        pos = 2;
    }

    std::vector<std::wstring> parts;
    while (pos < full.size()) {
        while (pos < full.size() && isSeparator(full[pos])) ++pos;
        const std::size_t end = full.find_first_of(L"\\/", pos);
        const std::size_t stop = end == std::wstring::npos ? full.size() : end;
        std::wstring part = full.substr(pos, stop - pos);
        pos = stop;
        if (part.empty() || part == L".") continue;
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }

    std::wstring text = root;
    for (const std::wstring& part : parts) {
        text += L"\\";
        text += part;
    }
    return NormalPath{text, trailing};
}

std::wstring parentPath(const std::wstring& normalPath) {
    const std::size_t cut = normalPath.rfind(L'\\');
    if (cut == std::wstring::npos) return {};
    // "\\server" is a root: its only backslashes are the leading pair.
    if (normalPath[0] == L'\\' && cut <= 1) return {};
    return normalPath.substr(0, cut);
}

std::wstring leafName(const std::wstring& normalPath) {
    const std::size_t cut = normalPath.rfind(L'\\');
    return cut == std::wstring::npos ? normalPath : normalPath.substr(cut + 1);
}

}  // namespace korvelle::platform::memory

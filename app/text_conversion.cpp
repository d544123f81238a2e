#include "app/text_conversion.h"

#include <windows.h>

#include <cstring>

namespace korvelle::app {
namespace {

bool convert(UINT codePage, DWORD flags, const char* text, int length, std::wstring& out) {
    int needed = MultiByteToWideChar(codePage, flags, text, length, nullptr, 0);
    if (needed <= 0) return false;
    out.resize(static_cast<size_t>(needed));
    return MultiByteToWideChar(codePage, flags, text, length, out.data(), needed) == needed;
}

}  // namespace

std::wstring fromExceptionText(const char* text) {
    if (!text || !*text) return {};
    int length = static_cast<int>(std::strlen(text));
    std::wstring out;
    if (convert(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, out)) return out;
    if (convert(CP_ACP, 0, text, length, out)) return out;
    return std::wstring(text, text + length);
}

}  // namespace korvelle::app

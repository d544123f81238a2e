#include "app/text_conversion.h"

#include <windows.h>

#include <string_view>

#include "utf8/utf8.h"

namespace korvelle::app {

std::wstring fromExceptionText(const char* text) {
    if (!text || !*text) return {};
    const std::string_view narrow(text);
    if (utf8::isUtf8(narrow)) return utf8::fromUtf8(narrow);
    // A different job from UTF-8: the runtime's and the system's narrow texts
    // are in the ANSI code page, which only Windows can read.
    const int length = static_cast<int>(narrow.size());
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (needed > 0) {
        std::wstring out(static_cast<size_t>(needed), L'\0');
        if (MultiByteToWideChar(CP_ACP, 0, text, length, out.data(), needed) == needed) return out;
    }
    return std::wstring(narrow.begin(), narrow.end());
}

}  // namespace korvelle::app

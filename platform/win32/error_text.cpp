#include "platform/win32/error_text.h"

#include <windows.h>

namespace korvelle::platform::win32 {
namespace {

static_assert(kSimplifiedChineseLanguage == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
static_assert(kTraditionalChineseLanguage == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL));

std::wstring messageInLanguage(DWORD code, DWORD language) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer != nullptr) text.assign(buffer, length);
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text;
}

// The text in the program's language when the system has one, else in the
// user's language (language 0).
std::wstring systemMessage(DWORD code, std::uint16_t preferredLanguage) {
    std::wstring text = messageInLanguage(code, preferredLanguage);
    if (text.empty()) text = messageInLanguage(code, 0);
    return text;
}

}  // namespace

std::wstring formatWindowsError(ErrorCode code, std::uint16_t preferredLanguage) {
    std::wstring text = systemMessage(code, preferredLanguage);
    // An HRESULT that wraps a Win32 code: the system may only know the inner code.
    if (text.empty() && HRESULT_FACILITY(code) == FACILITY_WIN32 && (code & 0x80000000u) != 0) {
        text = systemMessage(HRESULT_CODE(code), preferredLanguage);
    }
    return text;
}

}  // namespace korvelle::platform::win32

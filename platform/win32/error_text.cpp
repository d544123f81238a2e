#include "platform/win32/error_text.h"

#include <windows.h>

#include <cwchar>

namespace korvelle::platform::win32 {
namespace {

// The program speaks Simplified Chinese: the system's Chinese text when it
// has one, else its text in the user's language (language 0).
constexpr DWORD kChineseSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

std::wstring systemMessage(DWORD code, DWORD language) {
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

std::wstring systemMessage(DWORD code) {
    std::wstring text = systemMessage(code, kChineseSimplified);
    if (text.empty()) text = systemMessage(code, 0);
    return text;
}

}  // namespace

std::wstring formatWindowsError(ErrorCode code) {
    std::wstring text = systemMessage(code);
    // An HRESULT that wraps a Win32 code: the system may only know the inner code.
    if (text.empty() && HRESULT_FACILITY(code) == FACILITY_WIN32 && (code & 0x80000000u) != 0) {
        text = systemMessage(HRESULT_CODE(code));
    }
    if (!text.empty()) return text;

    wchar_t number[48];
    std::swprintf(number, sizeof number / sizeof number[0], L"0x%08X (%u)",
                  static_cast<unsigned>(code), static_cast<unsigned>(code));
    return L"错误代码 " + std::wstring(number);
}

}  // namespace korvelle::platform::win32

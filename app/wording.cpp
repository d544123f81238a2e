#include "app/wording.h"

#include <windows.h>

#include "platform/win32/error_text.h"

namespace korvelle::app {

const texts::Texts& wording() {
    static const texts::Texts instance(texts::simplifiedChinese(),
                                       &platform::win32::formatWindowsError);
    return instance;
}

std::string exceptionText(texts::TextId id) {
    const std::wstring_view text = wording()[id];
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            length, nullptr, nullptr);
    }
    return utf8;
}

}  // namespace korvelle::app

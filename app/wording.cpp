#include "app/wording.h"

#include <windows.h>

#include <optional>

#include "platform/win32/error_text.h"

namespace korvelle::app {
namespace {

// Settled once, at start-up: every text of one run is in one script.
std::optional<texts::Script>& settledScript() {
    static std::optional<texts::Script> settled;
    return settled;
}

}  // namespace

texts::Script script() {
    std::optional<texts::Script>& settled = settledScript();
    if (!settled) settled = texts::scriptForUiLanguage(GetUserDefaultUILanguage());
    return *settled;
}

void chooseScript(texts::Script chosen) {
    std::optional<texts::Script>& settled = settledScript();
    if (!settled) settled = chosen;
}

const texts::Texts& wording() {
    static const texts::Texts instance(
        texts::languageFor(script()),
        [language = texts::styleFor(script()).systemTextLanguage](platform::ErrorCode code) {
            return platform::win32::formatWindowsError(code, language);
        });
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

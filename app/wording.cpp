/*
 * Settles the script on first use and builds the shared texts from it.
 */
#include "app/wording.h"

#include <windows.h>

#include <optional>

#include "platform/win32/error_text.h"
#include "utf8/utf8.h"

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
    // The first choice wins: once script() or an earlier call has settled it, this does nothing.
    if (!settled) settled = chosen;
}

const texts::Texts& wording() {
    // Built on the first call, which also settles the script through script(). The error formatter
    // keeps its own copy of the language, so error texts match the table.
    static const texts::Texts instance(
        texts::languageFor(script()),
        [language = texts::styleFor(script()).systemTextLanguage](platform::ErrorCode code) {
            return platform::win32::formatWindowsError(code, language);
        });
    return instance;
}

std::string exceptionText(texts::TextId id) { return utf8::toUtf8(wording()[id]); }

}  // namespace korvelle::app

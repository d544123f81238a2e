/*
 * Turns the exception being handled into text and shows it, letting no further exception escape.
 */
#include "app/error_reporting.h"

#include <exception>
#include <string>

#include "app/message_boxes.h"
#include "app/text_conversion.h"
#include "app/wording.h"

namespace korvelle::app {

void reportCurrentException(HWND owner) noexcept {
    try {
        std::wstring text;
        try {
            // Rethrows the caller's exception to learn its type; with none active this would end
            // the program.
            throw;
        } catch (const std::exception& error) {
            text = fromExceptionText(error.what());
        } catch (...) {
            text = wording().text(texts::TextId::UnexpectedError);
        }
        showErrorBox(owner ? GetAncestor(owner, GA_ROOT) : nullptr, text);
    } catch (...) {
        // Nothing more can be shown (out of memory while reporting).
    }
}

}  // namespace korvelle::app

// Running event handlers: an exception that escapes one is shown in the
// default error box and the program goes on.
#pragma once

#include <windows.h>

#include <utility>

namespace korvelle::app {

// Shows the exception being handled; call only inside a catch block.
void reportCurrentException(HWND owner) noexcept;

// Runs body; false when an exception escaped it (and was shown).
template <class Body>
bool runGuarded(HWND owner, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        reportCurrentException(owner);
        return false;
    }
}

}  // namespace korvelle::app

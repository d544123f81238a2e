/*
 * Polls a condition every 20 ms against a steady clock, so a change of the system time does not
 * move the deadline; one variant returns the result, the other turns a timeout into a failure.
 */
#include "tests/e2e/support/wait.h"

#include <string>
#include <thread>

#include "tests/e2e/support/failure.h"

namespace korvelle::e2e {

bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the deadline, so the condition runs at least once, even with a zero
        // timeout.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

void waitUntil(const std::function<bool()>& done, std::wstring_view what,
               std::chrono::milliseconds timeout) {
    if (!pollUntil(done, timeout)) {
        fail(L"timed out after " + std::to_wstring(timeout.count()) + L" ms waiting for " +
             std::wstring(what));
    }
}

}  // namespace korvelle::e2e

// Polling with a deadline: every wait of the harness ends, with a failure naming what
// did not happen, instead of hanging the test run.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace korvelle::e2e {

using namespace std::chrono_literals;

// Long enough for a Wine process to start and show its window on a loaded machine.
inline constexpr std::chrono::milliseconds kStartTimeout = 15s;
// Long enough for a window of a running process to react to a click or key.
inline constexpr std::chrono::milliseconds kUiTimeout = 5s;
// How long one message sent to another process's window (a text read, a query) may take:
// Wine under parallel load can leave a working window seconds behind.
inline constexpr std::chrono::milliseconds kMessageTimeout = 5s;

// Calls done() until it returns true or the timeout passes; false on timeout.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Like pollUntil, but a timeout throws a HarnessFailure "timed out after N ms waiting for
// <what>".
void waitUntil(const std::function<bool()>& done, std::wstring_view what,
               std::chrono::milliseconds timeout = kUiTimeout);

}  // namespace korvelle::e2e

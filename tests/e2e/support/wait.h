// Polling with a deadline: every wait of the harness ends, with a failure naming what
// did not happen, instead of hanging the test run.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace korvelle::e2e {

using namespace std::chrono_literals;

// Every wait is for an event and ends at a deadline generous enough for a slow, shared
// machine (two cores, other work beside): reaching one is a failure that says what was
// awaited, never a normal outcome.
inline constexpr std::chrono::milliseconds kEventTimeout = 60s;
// For a Wine process to start and show its window.
inline constexpr std::chrono::milliseconds kStartTimeout = kEventTimeout;
// For a window of a running process to react to a click or key.
inline constexpr std::chrono::milliseconds kUiTimeout = kEventTimeout;
// How long one message sent to another process's window (a text read, a query) may take,
// also while that window is at work and answers later.
inline constexpr std::chrono::milliseconds kMessageTimeout = kEventTimeout;

// How long a check that something does NOT happen (no box appears, a label stays, the
// process keeps running) watches: a stated time, not a deadline. Start it only once the
// event it follows has been seen, so that it watches the right moment.
inline constexpr std::chrono::milliseconds kAbsenceWatch = 2s;

// Calls done() until it returns true or the timeout passes; false on timeout.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Like pollUntil, but a timeout throws a HarnessFailure "timed out after N ms waiting for
// <what>".
void waitUntil(const std::function<bool()>& done, std::wstring_view what,
               std::chrono::milliseconds timeout = kUiTimeout);

}  // namespace korvelle::e2e

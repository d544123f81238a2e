// Harness failures: thrown so a test stops at the first step that did not happen, with
// a message saying what was awaited. GoogleTest reports the exception's text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace korvelle::e2e {

class HarnessFailure : public std::runtime_error {
public:
    explicit HarnessFailure(const std::string& utf8Message) : std::runtime_error(utf8Message) {}
};

// Throws a HarnessFailure with the UTF-8 form of the message.
[[noreturn]] void fail(std::wstring_view message);

// Throws a HarnessFailure naming the failed call and the thread's last Windows error.
[[noreturn]] void failWithLastError(std::wstring_view what);

}  // namespace korvelle::e2e

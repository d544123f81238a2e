#include "tests/e2e/support/failure.h"

#include <windows.h>

#include "tests/e2e/support/text.h"

namespace korvelle::e2e {

void fail(std::wstring_view message) { throw HarnessFailure(toUtf8(message)); }

void failWithLastError(std::wstring_view what) {
    const DWORD code = GetLastError();
    fail(std::wstring(what) + L" failed, Windows error " + std::to_wstring(code));
}

}  // namespace korvelle::e2e

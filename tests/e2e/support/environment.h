// Where things are, as the ctest wrapper (tests/wine/run_test.sh) or, on a Windows machine,
// scripts/test-windows.cmd hands them over in environment variables. All paths are Windows
// paths; under ctest they are kept short: the scratch folders are on the prefix's drive T:,
// the build's programs and payloads on K:.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

// KORVELLE_EXE: the built korvelle.exe. Fails when the build has no such program.
std::wstring korvelleExePath();

// KORVELLE_PAYLOADS: the folder with the 65 payload files, named by resource name ("91EXE").
std::wstring payloadFolder();

// KORVELLE_TEST_TMP: this test program's own scratch folder, emptied before each run.
std::wstring scratchFolder();

// KORVELLE_BROWSER_LOG: the file the browser stub appends one line to per opened address.
std::wstring browserLogPath();

// Fails unless this run may reach Wine's Unix side (Unix paths and programs, the browser
// stub): not under Wine, or run by scripts/test-windows.cmd, which stands for a Windows
// machine and sets KORVELLE_WITHOUT_WINE_UNIX. A case that gets here there is missing its
// korvelle_e2e_wine_only declaration in tests/e2e/CMakeLists.txt; `what` names the need.
void requireWineUnixSide(const std::wstring& what);

// A fresh, empty folder under the scratch folder, one of its own for the running GoogleTest
// test (a short name, "c3"; the scratch folder's cases.txt names the test) plus the
// optional sub-name. An existing folder of that name is removed.
std::wstring freshTestFolder(const std::wstring& subName = {});

// A file next to the running test program (the helper programs are built there).
std::wstring besideTestProgram(const std::wstring& fileName);

// Sets an environment variable for the programs this test starts, and clears it again.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* name_;
};

// The browser stub's lines so far: the addresses it was asked to open, in order.
std::vector<std::wstring> browserLogLines();

// Waits until the browser log holds at least `count` lines and returns them.
std::vector<std::wstring> waitForBrowserLogLines(size_t count,
                                                 std::chrono::milliseconds timeout = kUiTimeout);

}  // namespace korvelle::e2e

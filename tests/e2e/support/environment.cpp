#include "tests/e2e/support/environment.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

std::wstring variable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length);
    return value;
}

std::wstring requiredVariable(const wchar_t* name, const wchar_t* meaning) {
    std::wstring value = variable(name);
    if (value.empty()) {
        fail(std::wstring(name) + L" (" + meaning +
             L") is not set: run the test through ctest, which starts it with "
             L"tests/wine/run_test.sh, or through scripts/test-windows.cmd");
    }
    return value;
}

std::string runningTestName() {
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        return std::string(test->test_suite_name()) + "." + test->name();
    return "outside-test";
}

// A short name per test case ("c1", "c2", ... in the order the cases first ask), so paths
// stay short whatever the test is called; cases.txt in the scratch folder says which is
// which.
std::wstring caseFolderName() {
    static std::map<std::string, std::wstring> names;
    const std::string test = runningTestName();
    const auto known = names.find(test);
    if (known != names.end()) return known->second;
    const std::wstring name = L"c" + std::to_wstring(names.size() + 1);
    names.emplace(test, name);
    std::ofstream index(std::filesystem::path(scratchFolder()) / L"cases.txt", std::ios::app);
    index << toUtf8(name) << ' ' << test << '\n';
    return name;
}

}  // namespace

std::wstring korvelleExePath() {
    const std::wstring path = variable(L"KORVELLE_EXE");
    if (path.empty()) {
        fail(
            L"KORVELLE_EXE is not set: this build has no korvelle target, or the test was not "
            L"started by ctest");
    }
    if (!fileExists(path)) fail(L"korvelle.exe not found at " + path + L": build it first");
    return path;
}

std::wstring payloadFolder() {
    return requiredVariable(L"KORVELLE_PAYLOADS", L"folder of the payload files");
}

std::wstring scratchFolder() {
    return requiredVariable(L"KORVELLE_TEST_TMP", L"scratch folder of this test");
}

std::wstring browserLogPath() {
    return requiredVariable(L"KORVELLE_BROWSER_LOG", L"log of the browser stub");
}

void requireWineUnixSide(const std::wstring& what) {
    if (!variable(L"KORVELLE_WITHOUT_WINE_UNIX").empty()) {
        fail(L"this case needs Wine's Unix side (" + what +
             L"), and this run stands for a Windows machine: declare it with "
             L"korvelle_e2e_wine_only in tests/e2e/CMakeLists.txt");
    }
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        fail(L"this case needs Wine's Unix side (" + what + L") and runs outside Wine");
}

std::wstring freshTestFolder(const std::wstring& subName) {
    std::filesystem::path folder = std::filesystem::path(scratchFolder()) / caseFolderName();
    if (!subName.empty()) folder /= subName;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) fail(L"cannot clear " + folder.wstring() + L": " + toWide(error.message()));
    std::filesystem::create_directories(folder, error);
    if (error) fail(L"cannot create " + folder.wstring() + L": " + toWide(error.message()));
    return folder.wstring();
}

std::wstring besideTestProgram(const std::wstring& fileName) {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0) failWithLastError(L"GetModuleFileNameW");
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    return (std::filesystem::path(self).parent_path() / fileName).wstring();
}

std::vector<std::wstring> browserLogLines() {
    const std::wstring path = browserLogPath();
    if (!fileExists(path)) return {};
    const std::vector<unsigned char> bytes = readFileBytes(path);
    std::vector<std::wstring> lines;
    std::string line;
    for (unsigned char byte : bytes) {
        if (byte == '\n') {
            lines.push_back(toWide(line));
            line.clear();
        } else if (byte != '\r') {
            line.push_back(static_cast<char>(byte));
        }
    }
    // A line still being written has no newline yet; it is not counted.
    return lines;
}

std::vector<std::wstring> waitForBrowserLogLines(size_t count, std::chrono::milliseconds timeout) {
    // Only the prefix's stub writes the log; on Windows the real browser would open.
    requireWineUnixSide(L"the browser stub");
    std::vector<std::wstring> lines;
    waitUntil(
        [&] {
            lines = browserLogLines();
            return lines.size() >= count;
        },
        std::to_wstring(count) + L" line(s) in the browser log " + browserLogPath(), timeout);
    return lines;
}

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name) {
    SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() { SetEnvironmentVariableW(name_, nullptr); }

}  // namespace korvelle::e2e

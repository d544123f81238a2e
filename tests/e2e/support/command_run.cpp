#include "tests/e2e/support/command_run.h"

#include <atomic>
#include <vector>

#include "platform/win32/handles.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"

namespace korvelle::e2e {
namespace {

using platform::win32::KernelHandle;

KernelHandle inheritableFile(const std::wstring& path) {
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &security, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) failWithLastError(L"CreateFileW(" + path + L")");
    return KernelHandle(handle);
}

std::string readText(const std::wstring& path) {
    const std::vector<unsigned char> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::wstring quoteArgument(const std::wstring& text) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

CommandRun runCommand(const std::wstring& arguments, const std::wstring& workingDir,
                      const std::wstring& exePath, std::chrono::milliseconds timeout,
                      OutputTo outputTo, DWORD creationFlags) {
    static std::atomic<int> runNumber{0};
    const std::wstring program = exePath.empty() ? korvelleExePath() : exePath;
    const std::wstring folder = workingDir.empty() ? scratchFolder() : workingDir;
    const std::wstring stem =
        joinPath(scratchFolder(), L"command-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring(++runNumber));
    const std::wstring outputPath = stem + L".out";
    const std::wstring errorPath = stem + L".err";
    {
        KernelHandle output;
        KernelHandle pipeReader;
        if (outputTo == OutputTo::Pipe) {
            // Large enough for the whole output: it is read after the program ends.
            SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
            HANDLE reader = nullptr;
            HANDLE writer = nullptr;
            if (!CreatePipe(&reader, &writer, &security, 1 << 20)) failWithLastError(L"CreatePipe");
            pipeReader = KernelHandle(reader);
            output = KernelHandle(writer);
            SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
        } else {
            output = inheritableFile(outputPath);
        }
        KernelHandle errors = inheritableFile(errorPath);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = output.get();
        startup.hStdError = errors.get();

        std::wstring commandLine = quoteArgument(program) + L" " + arguments;
        std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
        mutableLine.push_back(L'\0');
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(program.c_str(), mutableLine.data(), nullptr, nullptr, TRUE,
                            creationFlags, nullptr, folder.c_str(), &startup, &info)) {
            failWithLastError(L"CreateProcessW(" + commandLine + L")");
        }
        CloseHandle(info.hThread);
        KernelHandle process(info.hProcess);
        if (WaitForSingleObject(process.get(), static_cast<DWORD>(timeout.count())) !=
            WAIT_OBJECT_0) {
            TerminateProcess(process.get(), 99);
            WaitForSingleObject(process.get(), static_cast<DWORD>(kEventTimeout.count()));
            fail(L"timed out after " + std::to_wstring(timeout.count()) + L" ms waiting for " +
                 commandLine + L" to end");
        }
        CommandRun run;
        GetExitCodeProcess(process.get(), &run.exitCode);
        output.reset();
        errors.reset();
        if (pipeReader) {
            char buffer[4096];
            DWORD read = 0;
            while (ReadFile(pipeReader.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
                run.output.append(buffer, read);
            }
        } else {
            run.output = readText(outputPath);
        }
        run.errors = readText(errorPath);
        return run;
    }
}

}  // namespace korvelle::e2e

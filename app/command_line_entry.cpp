#include "app/command_line_entry.h"

#include <windows.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line/command_arguments.h"
#include "app/command_line/command_report.h"
#include "app/command_line/command_runner.h"
#include "app/command_line/level_spellings.h"
#include "app/command_line/program_version.h"
#include "app/command_line/utf8.h"
#include "app/console_output.h"
#include "app/progress_line.h"
#include "app/result_file.h"
#include "app/text_conversion.h"
#include "app/wording.h"
#include "payload/active_catalogue.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_platform.h"
#include "switching/identification.h"

namespace korvelle::app {
namespace {

namespace cl = command_line;
using Stream = ConsoleOutput::Stream;

// Relative to the current directory, '/' read as '\'; unchanged when Windows cannot.
std::wstring fullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

// The folders whose files the result file may never be: the one given, and
// where the game is found without one (the program's own folder, the
// registry's installation).
std::vector<std::wstring> guardedFolders(const std::optional<std::wstring>& gameDir) {
    platform::win32::Win32Platform win32;
    const platform::Platform os = win32.platform();
    std::vector<std::wstring> folders{os.files.ownExeDirectory()};
    if (gameDir) folders.push_back(*gameDir);
    switching::GameState found;
    switching::FindGameDir(found, os.files, os.registry);
    if (!found.GameDir.empty()) folders.push_back(found.GameDir);
    return folders;
}

// Why the result file may not be written there, or nullopt. The result file
// is checked and its temporary made before the command runs, so a path that
// cannot be written stops it before it changes anything.
std::optional<cl::CommandReport> refusedResultFile(const std::wstring& path,
                                                   const std::vector<std::wstring>& folders,
                                                   ResultFile& resultFile,
                                                   const texts::Texts& texts) {
    using texts::TextId;
    cl::CommandReport report;
    report.exitCode = cl::ExitCode::UsageError;
    const ResultFileGuard guard = checkResultFile(path, folders);
    if (guard != ResultFileGuard::Allowed) {
        const TextId why = guard == ResultFileGuard::StreamName ? TextId::ResultFileStream
                           : guard == ResultFileGuard::NotAResult ? TextId::ResultFileNotAResult
                                                                  : TextId::ResultFileGuardedFile;
        report.reason = "result-file-guarded";
        report.message =
            texts::fill(texts[TextId::CommandLineResultFileGuarded], {path, texts.text(why)});
        return report;
    }
    const platform::ErrorCode opened = resultFile.open(path);
    if (opened == platform::error::kSuccess) return std::nullopt;
    report.reason = "result-file-unwritable";
    report.message =
        texts::fill(texts[TextId::CommandLineResultFileUnwritable], {path, texts.systemError(opened)});
    return report;
}

// The elevated copy's result goes to the window's pipe, opened before the
// command runs; the window takes it only from this process.
class ResultPipe {
public:
    platform::ErrorCode open(const std::wstring& name) {
        // Anonymous: the window may not act as this (elevated) process.
        handle_ = platform::win32::KernelHandle(
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS, nullptr));
        return handle_ ? platform::error::kSuccess : GetLastError();
    }
    bool isOpen() const { return handle_.valid(); }
    void write(const std::string& bytes) {
        DWORD written = 0;
        WriteFile(handle_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        handle_.close();
    }

private:
    platform::win32::KernelHandle handle_;
};

std::vector<std::string> utf8ArgumentsOf(int count, wchar_t** arguments) {
    std::vector<std::string> utf8Arguments;
    for (int i = 1; i < count; ++i) utf8Arguments.push_back(cl::toUtf8(arguments[i]));
    return utf8Arguments;
}

int runCommand(int count, wchar_t** arguments) {
    const std::vector<std::string> utf8Arguments = utf8ArgumentsOf(count, arguments);
    // Before the first text: a usage error speaks the chosen script too.
    if (auto chosen = cl::requestedScript(utf8Arguments)) chooseScript(*chosen);
    const texts::Texts& texts = wording();
    const auto levels = cl::levelSpellings();

    ConsoleOutput console;
    const cl::ParsedArguments parsed = cl::parseArguments(utf8Arguments, levels, &fullPath);
    if (std::holds_alternative<cl::HelpRequest>(parsed)) {
        console.writeLines(Stream::Output, cl::helpLines(levels, texts));
        return 0;
    }
    if (std::holds_alternative<cl::VersionRequest>(parsed)) {
        console.writeLines(Stream::Output, cl::versionLines(payload::isSampleBuild(), texts));
        return 0;
    }

    cl::CommandReport report;
    bool json = false;
    ResultFile resultFile;
    ResultPipe resultPipe;
    std::optional<std::wstring> resultPath;
    if (const auto* error = std::get_if<cl::UsageError>(&parsed)) {
        report = cl::usageReport(*error, levels, texts);
        json = error->json;
        if (error->resultFile) resultPath = fullPath(*error->resultFile);
        // Written only where a command's result could be.
        if (resultPath && refusedResultFile(*resultPath, guardedFolders(std::nullopt), resultFile,
                                            texts)) {
            resultPath.reset();
        }
    } else {
        const auto& request = std::get<cl::CommandRequest>(parsed);
        json = request.json;
        resultPath = request.resultFile;
        std::optional<cl::CommandReport> refused;
        if (resultPath)
            refused = refusedResultFile(*resultPath, guardedFolders(request.gameDir), resultFile,
                                        texts);
        if (!refused && request.resultPipe) {
            if (const platform::ErrorCode opened = resultPipe.open(*request.resultPipe);
                opened != platform::error::kSuccess) {
                refused = cl::CommandReport{};
                refused->exitCode = cl::ExitCode::UsageError;
                refused->reason = "result-file-unwritable";
                refused->message =
                    texts::fill(texts[texts::TextId::CommandLineResultFileUnwritable],
                                {*request.resultPipe, texts.systemError(opened)});
            }
        }
        // The elevated copy works only on the folder the window named, not on
        // one put in its place meanwhile.
        if (!refused && request.expectFolder &&
            platform::win32::Win32Elevation().folderIdentity(request.gameDir.value_or(L"")) !=
                *request.expectFolder) {
            refused = cl::CommandReport{};
            refused->exitCode = cl::ExitCode::Refused;
            refused->reason = "folder-changed";
            refused->message = texts::fill(texts[texts::TextId::CommandLineFolderChanged],
                                           {request.gameDir.value_or(L"")});
        }
        if (refused) {
            report = std::move(*refused);
            report.command = request.kind;
        } else {
            platform::win32::Win32Platform win32;
            ProgressLine progress(console, texts);
            cl::CommandEnvironment environment{win32.platform(), payload::activeCatalogue(), texts};
            // The JSON stays the only thing on standard output.
            if (!json) {
                environment.progress = [&](const switching::CopyProgress& done) {
                    progress.update(done);
                };
            }
            report = cl::runCommand(request, environment);
            progress.finish();
        }
    }

    report.version = cl::versionName(payload::isSampleBuild());
    const std::string jsonText = cl::toJson(report);
    if (resultPipe.isOpen()) resultPipe.write(jsonText + "\n");
    if (resultFile.isOpen()) {
        const platform::ErrorCode written = resultFile.write(jsonText + "\n");
        if (written != platform::error::kSuccess) {
            console.writeLines(Stream::Error,
                               {texts::fill(texts[texts::TextId::CommandLineResultFileNotWritten],
                                            {*resultPath, texts.systemError(written)})});
            // A script that reads the file must not take silence for success.
            if (report.exitCode == cl::ExitCode::Done) report.exitCode = cl::ExitCode::Unexpected;
        }
    }
    if (json) {
        console.writeUtf8(Stream::Output, jsonText + "\r\n");
    } else {
        const cl::PlainLines lines = cl::plainLines(report, texts);
        if (!lines.output.empty()) console.writeLines(Stream::Output, lines.output);
        if (!lines.errors.empty()) console.writeLines(Stream::Error, lines.errors);
    }
    return static_cast<int>(report.exitCode);
}

}  // namespace

bool chooseWindowScript(int count, wchar_t** arguments) {
    const std::vector<std::string> utf8Arguments = utf8ArgumentsOf(count, arguments);
    if (!cl::asksOnlyForTheWindowIn(utf8Arguments)) return false;
    chooseScript(*cl::requestedScript(utf8Arguments));
    return true;
}

int runCommandLine(int count, wchar_t** arguments) {
    // What the command's own report did not catch (out of memory, a parser
    // fault) still ends with its exit code and a word on standard error.
    try {
        return runCommand(count, arguments);
    } catch (const std::exception& e) {
        ConsoleOutput console;
        console.writeLines(Stream::Error,
                           {texts::fill(wording()[texts::TextId::CommandLineUnexpectedError],
                                        {fromExceptionText(e.what())})});
    } catch (...) {
        ConsoleOutput console;
        console.writeLines(Stream::Error, {wording().text(texts::TextId::UnexpectedError)});
    }
    return static_cast<int>(command_line::ExitCode::Unexpected);
}

}  // namespace korvelle::app

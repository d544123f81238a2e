#include "app/command_line_entry.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/console_output.h"
#include "app/fault_point.h"
#include "app/message_boxes.h"
#include "app/progress_line.h"
#include "app/result_file.h"
#include "app/text_conversion.h"
#include "app/wording.h"
#include "command_line/command_arguments.h"
#include "command_line/command_report.h"
#include "command_line/command_runner.h"
#include "command_line/guarded_folders.h"
#include "command_line/level_spellings.h"
#include "command_line/program_version.h"
#include "operations/child_outcome.h"
#include "payload/active_catalogue.h"
#include "platform/win32/guarded_names.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_platform.h"
#include "texts/say.h"

namespace korvelle::app {
namespace {

namespace cl = command_line;
using Stream = ConsoleOutput::Stream;
using texts::Said;
using texts::TextId;

// The system's words for code, in a text's place.
texts::Value systemError(platform::ErrorCode code) {
    return texts::SystemError{code, false, std::nullopt};
}

// Relative to the current directory, '/' read as '\'; unchanged when Windows cannot.
using platform::win32::fullPathOf;

// Why the result file may not be written there, or nullopt. The result file
// is checked and its temporary made before the command runs, so a path that
// cannot be written stops it before it changes anything.
std::optional<cl::CommandReport> refusedResultFile(const std::wstring& path,
                                                   const std::vector<std::wstring>& folders,
                                                   ResultFile& resultFile) {
    cl::CommandReport report;
    report.exitCode = cl::ExitCode::UsageError;
    const ResultFileGuard guard = checkResultFile(path, folders);
    if (guard != ResultFileGuard::Allowed) {
        const TextId why = guard == ResultFileGuard::StreamName   ? TextId::ResultFileStream
                           : guard == ResultFileGuard::NotAResult ? TextId::ResultFileNotAResult
                                                                  : TextId::ResultFileGuardedFile;
        report.reason = operations::Reason::ResultFileGuarded;
        report.message = {
            Said{TextId::CommandLineResultFileGuarded, {path, texts::say::text(why)}}};
        return report;
    }
    const platform::ErrorCode opened = resultFile.open(path);
    if (opened == platform::error::kSuccess) return std::nullopt;
    report.reason = operations::Reason::ResultFileUnwritable;
    report.message = {Said{TextId::CommandLineResultFileUnwritable, {path, systemError(opened)}}};
    return report;
}

// A file the tool writes besides its result (the --export-registry file, the
// log) obeys the same guard, except that it may replace or extend any other
// file: why it may not be written there, or nullopt.
std::optional<Said> guardedOtherFile(const std::wstring& path,
                                     const std::vector<std::wstring>& folders) {
    switch (checkResultFile(path, folders)) {
        case ResultFileGuard::GuardedFile:
            return texts::say::text(TextId::ResultFileGuardedFile);
        case ResultFileGuard::StreamName:
            return texts::say::text(TextId::ResultFileStream);
        default:
            return std::nullopt;
    }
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
    // All of bytes, or the system's error (a window gone, a pipe closed).
    platform::ErrorCode write(const std::string& bytes) {
        DWORD written = 0;
        const bool wrote = WriteFile(handle_.get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                     &written, nullptr);
        const platform::ErrorCode code = !wrote                    ? GetLastError()
                                         : written == bytes.size() ? platform::error::kSuccess
                                                                   : ERROR_WRITE_FAULT;
        handle_.close();
        return code;
    }

private:
    platform::win32::KernelHandle handle_;
};

// Now in UTC, this computer and the user the tool runs as.
cl::LogStamp logStamp() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    wchar_t time[32];
    swprintf(time, 32, L"%04u-%02u-%02uT%02u:%02u:%02uZ", now.wYear, now.wMonth, now.wDay,
             now.wHour, now.wMinute, now.wSecond);
    cl::LogStamp stamp{time, {}, {}};
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(computer, &size)) stamp.computer.assign(computer, size);
    wchar_t user[257];
    size = 257;
    if (GetUserNameW(user, &size) && size > 0) stamp.user.assign(user, size - 1);
    return stamp;
}

int runCommand(const cl::Arguments& arguments) {
    // Before the first text: a usage error speaks the chosen script too.
    if (auto chosen = cl::requestedScript(arguments)) chooseScript(*chosen);
    const texts::Texts& texts = wording();
    const auto levels = cl::levelSpellings();

    ConsoleOutput console;
    const cl::ParsedArguments parsed = cl::parseArguments(arguments, levels, &fullPathOf);
    if (std::holds_alternative<cl::HelpRequest>(parsed)) {
        console.writeLines(Stream::Output, cl::helpLines(levels, texts));
        return 0;
    }
    if (const auto* version = std::get_if<cl::VersionRequest>(&parsed)) {
        if (version->json) {
            console.writeUtf8(Stream::Output, cl::versionJson(payload::isSampleBuild()) + "\r\n");
        } else {
            console.writeLines(Stream::Output, cl::versionLines(payload::isSampleBuild(), texts));
        }
        return 0;
    }

    platform::win32::Win32Platform win32;
    // Every game folder named, a usage error's too, known before anything is written.
    const std::vector<std::wstring> guarded = cl::guardedFolders(
        win32.platform().files, win32.platform().registry, cl::gameFoldersOf(parsed, &fullPathOf));
    cl::CommandReport report;
    bool json = false;
    ResultFile resultFile;
    ResultPipe resultPipe;
    std::optional<std::wstring> resultPath;
    std::optional<std::wstring> logPath;
    if (const auto* error = std::get_if<cl::UsageError>(&parsed)) {
        report = cl::usageReport(*error, levels);
        json = error->json;
        if (error->logFile) logPath = fullPathOf(*error->logFile);
        if (error->resultFile) resultPath = fullPathOf(*error->resultFile);
        // Written only where a command's result could be.
        if (resultPath && refusedResultFile(*resultPath, guarded, resultFile)) {
            resultPath.reset();
        }
    } else {
        const auto& request = std::get<cl::CommandRequest>(parsed);
        json = request.json;
        resultPath = request.resultFile;
        logPath = request.logFile;
        std::optional<cl::CommandReport> refused;
        if (resultPath) refused = refusedResultFile(*resultPath, guarded, resultFile);
        if (!refused && request.exportFile) {
            if (auto why = guardedOtherFile(*request.exportFile, guarded)) {
                refused = cl::CommandReport{};
                refused->exitCode = cl::ExitCode::UsageError;
                refused->reason = operations::Reason::ExportFileGuarded;
                refused->message = {
                    Said{TextId::CommandLineExportFileGuarded, {*request.exportFile, *why}}};
            }
        }
        if (!refused && request.resultPipe) {
            if (const platform::ErrorCode opened = resultPipe.open(*request.resultPipe);
                opened != platform::error::kSuccess) {
                refused = cl::CommandReport{};
                refused->exitCode = cl::ExitCode::UsageError;
                refused->reason = operations::Reason::ResultFileUnwritable;
                refused->message = {Said{TextId::CommandLineResultFileUnwritable,
                                         {*request.resultPipe, systemError(opened)}}};
            }
        }
        // The elevated copy works only on the folder the window named, not on
        // one put in its place meanwhile.
        if (!refused && request.expectFolder &&
            platform::win32::Win32Elevation().folderIdentity(request.gameDir.value_or(L"")) !=
                *request.expectFolder) {
            refused = cl::CommandReport{};
            refused->exitCode = cl::ExitCode::Refused;
            refused->reason = operations::Reason::FolderChanged;
            refused->message = {
                Said{TextId::CommandLineFolderChanged, {request.gameDir.value_or(L"")}}};
        }
        if (refused) {
            report = std::move(*refused);
            report.command = request.kind;
            report.box = cl::OutcomeBox{{report.message}, window_words::Tone::Warning};
        } else {
            ProgressLine progress(console, texts);
            // A test build may pause before a rename, to be killed there.
            const platform::Platform os = win32.platform();
            const platform::Platform withSeams{withPausePoint(os.files),
                                               os.registry,
                                               os.payloads,
                                               os.desktop,
                                               os.fileDialog,
                                               os.elevation};
            cl::CommandEnvironment environment{withSeams, payload::activeCatalogue()};
            environment.exceptionText = &fromExceptionText;
            // Outside the game folder's lock, as the result file (its guard checked above).
            environment.writeExportFile = [](const std::wstring& path,
                                             const std::vector<std::uint8_t>& bytes) {
                ResultFile file;
                if (const platform::ErrorCode opened = file.open(path);
                    opened != platform::error::kSuccess)
                    return opened;
                return file.write(std::string(bytes.begin(), bytes.end()));
            };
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
    // Made once; each way out below writes its part as it is.
    cl::CommandOutput output = cl::commandOutput(report, texts);
    // The window that started this copy words its outcome itself: data, not the JSON.
    if (resultPipe.isOpen()) {
        const platform::ErrorCode written =
            resultPipe.write((report.childOutcome.empty()
                                  ? operations::childOutcomeData(report.exitCode, report.reason)
                                  : report.childOutcome) +
                             "\n");
        // As for the result file: the window must not take silence for success.
        if (written != platform::error::kSuccess && report.exitCode == cl::ExitCode::Done) {
            report.exitCode = cl::ExitCode::Unexpected;
            output = cl::commandOutput(report, texts);
        }
    }
    if (resultFile.isOpen()) {
        const platform::ErrorCode written = resultFile.write(output.json + "\n");
        if (written != platform::error::kSuccess) {
            console.writeLines(Stream::Error,
                               {texts.render(Said{TextId::CommandLineResultFileNotWritten,
                                                  {*resultPath, systemError(written)}})});
            // A script that reads the file must not take silence for success;
            // the log and the console then tell the run as it ended.
            if (report.exitCode == cl::ExitCode::Done) {
                report.exitCode = cl::ExitCode::Unexpected;
                output = cl::commandOutput(report, texts);
            }
        }
    }
    if (logPath) {
        // A log that cannot be written leaves the command's outcome as it is.
        const std::optional<Said> why = guardedOtherFile(*logPath, guarded);
        const std::string line = cl::toLogLine(output.json, logStamp());
        const platform::ErrorCode logged =
            why ? platform::error::kAccessDenied
                : win32.platform().files.appendLocked(
                      *logPath,
                      std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
        if (logged != platform::error::kSuccess) {
            console.writeLines(
                Stream::Error,
                {texts.render(Said{TextId::CommandLineLogNotWritten,
                                   {*logPath, why ? texts::Value(*why) : systemError(logged)}})});
        }
    }
    if (json) {
        console.writeUtf8(Stream::Output, output.json + "\r\n");
    } else {
        if (!output.lines.output.empty()) console.writeLines(Stream::Output, output.lines.output);
        if (!output.lines.errors.empty()) console.writeLines(Stream::Error, output.lines.errors);
    }
    // Started from a shortcut, a menu or Explorer: nobody reads the lines, so
    // the outcome is said as the window would say it.
    if (report.box && cl::showsOutcomeBox(console.facts(), cl::outputOptions(arguments)))
        showToned(nullptr, cl::boxText(*report.box, texts), report.box->tone);
    return static_cast<int>(report.exitCode);
}

// On standard error, and in the default error box where nobody reads that.
void sayUnexpected(const cl::Arguments& arguments, const std::wstring& text) {
    ConsoleOutput console;
    console.writeLines(Stream::Error, {text});
    if (cl::showsOutcomeBox(console.facts(), cl::outputOptions(arguments)))
        showErrorBox(nullptr, text);
}

}  // namespace

bool chooseWindowScript(const command_line::Arguments& arguments) {
    if (!cl::asksOnlyForTheWindowIn(arguments)) return false;
    chooseScript(*cl::requestedScript(arguments));
    return true;
}

int runCommandLine(const command_line::Arguments& arguments) {
    // What the command's own report did not catch (out of memory, a parser
    // fault) still ends with its exit code and a word on standard error.
    try {
        return runCommand(arguments);
    } catch (const std::exception& e) {
        sayUnexpected(arguments, wording().render(Said{TextId::CommandLineUnexpectedError,
                                                       {fromExceptionText(e.what())}}));
    } catch (...) {
        sayUnexpected(arguments, wording().text(texts::TextId::UnexpectedError));
    }
    return static_cast<int>(command_line::ExitCode::Unexpected);
}

}  // namespace korvelle::app

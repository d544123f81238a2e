/*
 * Decides where standard output and standard error go, then writes text in the form the target
 * takes. The constructor keeps a redirected stream's handle and otherwise tries the parent's
 * console, leaving in each Target a handle, null for nowhere, and a console flag. The write
 * methods go by these two: null drops the text, a console gets UTF-16 through WriteConsoleW, and a
 * redirected stream gets UTF-8 bytes through WriteFile. facts() tells what the streams were before
 * attaching, whether a console was attached, and the session and window station.
 */
#include "app/console_output.h"

#include <algorithm>
#include <utility>

#include "utf8/utf8.h"

namespace korvelle::app {
namespace {

// The program's one UTF-8/UTF-16 converter.
using utf8::fromUtf8;
using utf8::toUtf8;

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A file, a pipe or a device such as NUL: the caller redirected the stream.
bool isRedirected(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE || isConsole(handle)) return false;
    // A non-null handle value may still be stale; GetFileType answers FILE_TYPE_UNKNOWN for one
    // that is not valid.
    return GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void writeAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        // The limit also keeps the cast to DWORD from cutting a large size. 100000 bytes go as
        // 65536 and then 34464, if both calls write their whole chunk.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 16));
        // Zero bytes written ends the loop too, which would otherwise spin on the same bytes.
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
}

void writeConsole(HANDLE handle, std::wstring_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size(), 8192));
        if (!WriteConsoleW(handle, text.data(), chunk, &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

}  // namespace

ConsoleOutput::ConsoleOutput() {
    output_.handle = GetStdHandle(STD_OUTPUT_HANDLE);
    error_.handle = GetStdHandle(STD_ERROR_HANDLE);
    // Noted before the handles are replaced below, so that facts() can tell what the program was
    // started with.
    hadOutput_ = isRedirected(output_.handle) || isConsole(output_.handle);
    hadError_ = isRedirected(error_.handle) || isConsole(error_.handle);
    if (isRedirected(output_.handle) && isRedirected(error_.handle)) return;

    // A window program has no console of its own: it borrows its parent's.
    // Access denied means it is attached already (Wine attaches a program
    // started from its console).
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) {
        for (Target* t : {&output_, &error_}) {
            if (!isRedirected(t->handle)) t->handle = nullptr;
        }
        return;
    }
    attached_ = true;
    for (auto [t, which] : {std::pair{&output_, STD_OUTPUT_HANDLE}, {&error_, STD_ERROR_HANDLE}}) {
        if (isRedirected(t->handle)) continue;
        // Asked again, because the handle read at the start dates from before the attachment.
        HANDLE handle = GetStdHandle(which);
        if (!isConsole(handle)) {
            if (!consoleOut_) {
                // One screen buffer handle serves both streams, and consoleOut_ owns it. Read
                // access is needed for GetConsoleMode, by which isConsole sets the flag below.
                consoleOut_ = platform::win32::KernelHandle(CreateFileW(
                    L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr));
            }
            handle = consoleOut_ ? consoleOut_.get() : nullptr;
        }
        t->handle = handle;
        t->console = isConsole(handle);
    }
}

command_line::OutputFacts ConsoleOutput::facts() const {
    command_line::OutputFacts facts;
    facts.consoleToAttach = attached_;
    facts.standardOutput = hadOutput_;
    facts.standardError = hadError_;
    DWORD session = 0;
    // Unknown: taken as the services' session, where no box is shown.
    facts.session = ProcessIdToSessionId(GetCurrentProcessId(), &session) ? session : 0;
    facts.visibleInteractiveStation = false;
    if (HWINSTA station = GetProcessWindowStation()) {
        USEROBJECTFLAGS flags{};
        wchar_t name[64] = {};
        // The size given for the name leaves out the last element, so the zeroed array stays
        // terminated for _wcsicmp.
        facts.visibleInteractiveStation =
            GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
            (flags.dwFlags & WSF_VISIBLE) != 0 &&
            GetUserObjectInformationW(station, UOI_NAME, name, sizeof name - sizeof name[0],
                                      nullptr) &&
            _wcsicmp(name, L"WinSta0") == 0;
    }
    return facts;
}

void ConsoleOutput::writeLines(Stream stream, const std::vector<std::wstring>& lines) {
    Target& t = target(stream);
    if (!t.handle) return;
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    if (t.console) {
        writeConsole(t.handle, text);
    } else {
        writeAll(t.handle, toUtf8(text));
    }
}

void ConsoleOutput::writeText(Stream stream, std::wstring_view text) {
    Target& t = target(stream);
    if (!t.handle) return;
    if (t.console) {
        writeConsole(t.handle, text);
    } else {
        writeAll(t.handle, toUtf8(text));
    }
}

void ConsoleOutput::writeUtf8(Stream stream, std::string_view bytes) {
    Target& t = target(stream);
    if (!t.handle) return;
    if (t.console) {
        writeConsole(t.handle, fromUtf8(bytes));
    } else {
        writeAll(t.handle, bytes);
    }
}

}  // namespace korvelle::app

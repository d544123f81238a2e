// Standard output and standard error of a window program started from a
// script or a console: the parent's console through the wide console API, or
// UTF-8 bytes when the stream is a file or a pipe.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "command_line/outcome_box.h"
#include "platform/win32/handles.h"

namespace korvelle::app {

class ConsoleOutput {
public:
    ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    enum class Stream { Output, Error };

    void writeLines(Stream stream, const std::vector<std::wstring>& lines);
    // Bytes that are already UTF-8 (or ASCII), as they are.
    void writeUtf8(Stream stream, std::string_view bytes);
    // Text as it is, no line end added.
    void writeText(Stream stream, std::wstring_view text);
    // The stream is a console window (not a file, a pipe or nothing).
    bool writesToConsole(Stream stream) { return target(stream).console; }
    // Where the output could go at the start, and whether a user could see a box.
    command_line::OutputFacts facts() const;

private:
    struct Target {
        HANDLE handle = nullptr;
        bool console = false;
    };
    Target& target(Stream stream) { return stream == Stream::Output ? output_ : error_; }

    Target output_;
    Target error_;
    bool attached_ = false;   // to a console: ours, or the parent's
    bool hadOutput_ = false;  // standard handles given at the start
    bool hadError_ = false;
    platform::win32::KernelHandle consoleOut_;  // opened when a stream had no handle
};

}  // namespace korvelle::app

// korvelle.exe run with arguments the way a script runs it: standard output and
// standard error redirected to files, waited for, its exit code read.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

struct CommandRun {
    DWORD exitCode = 0;
    std::string output;  // standard output's bytes (UTF-8 when redirected)
    std::string errors;  // standard error's bytes
};

// Where standard output goes: a file (cmd's "> file") or a pipe (PowerShell's "|").
enum class OutputTo { File, Pipe };

// Runs exePath (korvelle.exe when empty) with the argument string in workingDir
// (the scratch folder when empty); fails when it does not end within the timeout.
// creationFlags go to CreateProcessW (CREATE_NEW_CONSOLE: a console of its own, as a
// command prompt or a double-clicked batch file has).
CommandRun runCommand(const std::wstring& arguments, const std::wstring& workingDir = {},
                      const std::wstring& exePath = {},
                      std::chrono::milliseconds timeout = kEventTimeout,
                      OutputTo outputTo = OutputTo::File, DWORD creationFlags = 0);

// `text` as one command-line argument under the Windows quoting rules.
std::wstring quoteArgument(const std::wstring& text);

}  // namespace korvelle::e2e

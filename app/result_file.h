// The command line's result file: never one of the files the program guards,
// never an existing file that is not empty or an earlier result, and written
// by a temporary beside it that is renamed over it once the command has run.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/win32/handles.h"

namespace korvelle::app {

// Why a path may not be the result file.
enum class ResultFileGuard {
    Allowed,
    GuardedFile,  // a game file, anything in 备份, the lock, a temporary, the program
    NotAResult,   // an existing file that is neither empty nor an earlier result
    StreamName,   // a ':' after the drive: an alternate data stream
};

// gameFolders: the folders whose files are guarded (full, any trailing backslash).
ResultFileGuard checkResultFile(const std::wstring& path,
                                const std::vector<std::wstring>& gameFolders);

class ResultFile {
public:
    ResultFile() = default;
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Creates the temporary beside path (which checkResultFile allowed), so
    // that a path that cannot be written stops the command before it runs.
    platform::ErrorCode open(const std::wstring& path);
    bool isOpen() const { return temporary_.valid(); }
    // Writes the bytes into the temporary and renames it over the path; where
    // that rename fails, the path, checked again, is written in place.
    platform::ErrorCode write(const std::string& bytes);

private:
    std::wstring path_;
    std::wstring temporaryPath_;
    platform::win32::KernelHandle temporary_;
    // What the path was when it was checked: nothing, or this file.
    std::optional<BY_HANDLE_FILE_INFORMATION> existing_;
};

}  // namespace korvelle::app

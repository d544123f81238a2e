// The common open-file dialog of a process under test.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {

struct FileDialogWindow {
    HWND hwnd = nullptr;
    std::wstring caption;

    // The entries of the file-type list, as shown ("starcraft.exe").
    std::vector<std::wstring> fileTypes() const;
    // The text of the file-name field.
    std::wstring fileName() const;

    // Cancels and waits until the dialog is gone.
    void cancel() const;
    // Types the path into the file-name field, confirms, and waits until the dialog is
    // gone; fails if it stays (for example because it shows an error).
    void choose(const std::wstring& path) const;
};

// Waits for an open-file dialog of the process; fails on timeout.
FileDialogWindow waitForFileDialog(DWORD processId, std::chrono::milliseconds timeout = kUiTimeout);
std::optional<FileDialogWindow> tryWaitForFileDialog(DWORD processId,
                                                     std::chrono::milliseconds timeout);

}  // namespace korvelle::e2e

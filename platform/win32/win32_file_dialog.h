// The common open-file dialog (GetOpenFileNameW), modal to the main window.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/dialogs.h"

namespace korvelle::platform::win32 {

class Win32FileDialog final : public FileDialog {
public:
    // owner is asked for the window to be modal to each time the dialog opens,
    // since the window may not exist yet when this object is made.
    explicit Win32FileDialog(std::function<HWND()> owner = {}) : owner_(std::move(owner)) {}

    void setOwner(std::function<HWND()> owner) { owner_ = std::move(owner); }

    std::optional<std::wstring> chooseFile(const std::wstring& filter,
                                           const std::wstring& initialDir) override;

    // "desc|pattern|desc|pattern" to the null-separated, double-null-ended form.
    static std::wstring toFilterList(const std::wstring& filter);

private:
    std::function<HWND()> owner_;
    std::wstring lastChoice_;
};

}  // namespace korvelle::platform::win32

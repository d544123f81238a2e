// The elevated start through ShellExecuteExW ("runas"), the network path of a
// mapped drive through mpr.dll, both loaded at their first use
// (system_library.h), and the result pipe.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/elevation.h"
#include "platform/win32/handles.h"

namespace korvelle::platform::win32 {

class Win32Elevation final : public Elevation {
public:
    // owner is asked for the window that the elevation prompt belongs to and
    // that stays disabled while the elevated program runs; it may give null.
    explicit Win32Elevation(std::function<HWND()> owner = {}) : owner_(std::move(owner)) {}

    void setOwner(std::function<HWND()> owner) { owner_ = std::move(owner); }

    // Declined when the shell reports ERROR_CANCELLED (the prompt was
    // answered No). While waiting, the owner's messages are dispatched so
    // that it still paints.
    ElevatedRun runSelfElevated(const std::wstring& parameters) override;
    std::wstring networkPath(const std::wstring& path) override;
    Result<std::wstring> openResultChannel() override;
    std::wstring folderIdentity(const std::wstring& folder) override;

private:
    std::function<HWND()> owner_;
    // The pipe of the last openResultChannel, overlapped; read during the next run.
    KernelHandle pipe_;
};

}  // namespace korvelle::platform::win32

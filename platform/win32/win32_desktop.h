// Desktop operations through shell32 and ole32 (both loaded at the first call)
// and CreateProcessW.
#pragma once

#include "platform/desktop.h"

namespace korvelle::platform::win32 {

class Win32Desktop final : public Desktop {
public:
    ErrorCode exploreFolder(const std::wstring& folder) override;
    // "Open" (the link label's verb) shows the window with SW_SHOWNORMAL,
    // every other verb with SW_SHOW.
    ErrorCode openDocument(const std::wstring& verb, const std::wstring& target) override;
    ErrorCode startProgram(const std::wstring& exePath, const std::wstring& workingDir) override;
    std::optional<std::wstring> specialFolderPath(int csidl) override;
    // The error is the HRESULT of the step that failed, creating the link
    // object or asking it for IPersistStream, error::kLinkRefused, or
    // error::kShortcutNotSaved.
    ErrorCode createShortcut(const std::wstring& target, const std::wstring& arguments,
                             const std::wstring& shortcutFile, const std::wstring& description,
                             const std::wstring& workingDir) override;
    bool shortcutNameTaken(const std::wstring& shortcutFile) override;
};

}  // namespace korvelle::platform::win32

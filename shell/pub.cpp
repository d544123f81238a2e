#include "shell/pub.h"

#include <optional>
#include <utility>

namespace korvelle::shell {

void GetSpecialFolder(platform::Desktop& desktop, int csidl, std::wstring& path) {
    if (std::optional<std::wstring> folder = desktop.specialFolderPath(csidl)) {
        path = std::move(*folder);
    }
}

platform::ErrorCode CreateShortcut(platform::Desktop& desktop, const std::wstring& target,
                                   const std::wstring& arguments, const std::wstring& shortcutFile,
                                   const std::wstring& description,
                                   const std::wstring& workingDir) {
    return desktop.createShortcut(target, arguments, shortcutFile, description, workingDir);
}

}  // namespace korvelle::shell

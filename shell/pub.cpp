#include "shell/pub.h"

#include <optional>
#include <utility>

namespace korvelle::shell {

void GetSpecialFolder(platform::Shell& shell, int csidl, std::wstring& path) {
    if (std::optional<std::wstring> folder = shell.specialFolderPath(csidl)) {
        path = std::move(*folder);
    }
}

platform::ErrorCode CreateShortcut(platform::Shell& shell, const std::wstring& target,
                                   const std::wstring& arguments, const std::wstring& shortcutFile,
                                   const std::wstring& description,
                                   const std::wstring& workingDir) {
    return shell.createShortcut(target, arguments, shortcutFile, description, workingDir);
}

}  // namespace korvelle::shell

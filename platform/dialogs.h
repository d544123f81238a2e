// The common open-file dialog.
#pragma once

#include <optional>
#include <string>

namespace korvelle::platform {

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // Modal; the chosen full path, or nullopt on cancel. No existence check;
    // pre-filled with the last choice; may change the current directory.
    // filter is "description|pattern" pairs separated by '|'.
    virtual std::optional<std::wstring> chooseFile(const std::wstring& filter,
                                                   const std::wstring& initialDir) = 0;
};

}  // namespace korvelle::platform

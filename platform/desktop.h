// The desktop the user works in: folder windows, documents and programs opened,
// special folders, shortcuts.
#pragma once

#include <optional>
#include <string>

#include "platform/error.h"

namespace korvelle::platform {

namespace special_folder {
inline constexpr int kFavorites = 0x06;
inline constexpr int kCommonDesktopDirectory = 0x19;
inline constexpr int kProgramFiles = 0x26;
}  // namespace special_folder

namespace error {
// createShortcut: the link object was set up but its file could not be written
// (whatever IPersistFile::Save returned). Any other failure means the link
// object or one of its interfaces could not be had; that code is the HRESULT.
inline constexpr ErrorCode kShortcutNotSaved = 82;  // ERROR_CANNOT_MAKE
}  // namespace error

class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens a folder window (verb "explore"); does not wait.
    virtual ErrorCode exploreFolder(const std::wstring& folder) = 0;
    // Opens an address or document with the given verb ("open", "Open"); does not wait.
    virtual ErrorCode openDocument(const std::wstring& verb, const std::wstring& target) = 0;
    // Starts the program named explicitly (never parsed out of a command line)
    // with the given working directory; does not wait. A program that is there
    // but whose path or folder is longer than the system starts programs from
    // fails with error::kPathTooLong.
    virtual ErrorCode startProgram(const std::wstring& exePath, const std::wstring& workingDir) = 0;
    // The file-system path of a special folder (no trailing backslash), by CSIDL.
    virtual std::optional<std::wstring> specialFolderPath(int csidl) = 0;
    // Writes a shell shortcut file, creating or replacing it only where its
    // own name is not a link: a link of any kind at the name (one leading
    // nowhere too), a file with a second name, or a name whose final path is
    // not under the folder written into is left alone (error::kLinkRefused).
    // The folder itself may be a link (a redirected Desktop). Any other error
    // means the link object could not be created (its HRESULT) or saved
    // (error::kShortcutNotSaved).
    virtual ErrorCode createShortcut(const std::wstring& target, const std::wstring& arguments,
                                     const std::wstring& shortcutFile,
                                     const std::wstring& description,
                                     const std::wstring& workingDir) = 0;
    // True when a file or a link of any kind (one leading nowhere too) has the
    // shortcut's name; what a link leads to is never looked at. A plain folder
    // there is no shortcut.
    virtual bool shortcutNameTaken(const std::wstring& shortcutFile) = 0;
};

}  // namespace korvelle::platform

// Desktop operations that record what was asked instead of doing it; shortcuts
// are written into the in-memory file system so their presence can be checked.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/memory/memory_file_system.h"

namespace korvelle::platform::memory {

struct OpenedDocument {
    std::wstring verb;
    std::wstring target;
    bool operator==(const OpenedDocument&) const = default;
};

struct StartedProgram {
    std::wstring exePath;
    std::wstring workingDir;
    bool operator==(const StartedProgram&) const = default;
};

struct ShortcutRequest {
    std::wstring target;
    std::wstring arguments;
    std::wstring shortcutFile;
    std::wstring description;
    std::wstring workingDir;
    ErrorCode result;
    bool operator==(const ShortcutRequest&) const = default;
};

class MemoryDesktop : public Desktop {
public:
    explicit MemoryDesktop(MemoryFileSystem& files);

    // --- Set-up.
    void setSpecialFolder(int csidl, const std::wstring& path);
    // The folder cannot be found, as SHGetFolderPathW fails for it.
    void forgetSpecialFolder(int csidl) { specialFolders_.erase(csidl); }
    // Non-zero: createShortcut fails with it and writes nothing.
    void setShortcutError(ErrorCode code) { shortcutError_ = code; }
    // Non-zero: the call fails with it, whatever the file system holds.
    void setExploreResult(ErrorCode code) { exploreResult_ = code; }
    void setOpenDocumentResult(ErrorCode code) { openDocumentResult_ = code; }
    void setStartProgramResult(ErrorCode code) { startProgramResult_ = code; }

    // --- Every call, failed ones included.
    const std::vector<std::wstring>& exploredFolders() const { return explored_; }
    const std::vector<OpenedDocument>& openedDocuments() const { return documents_; }
    const std::vector<StartedProgram>& startedPrograms() const { return programs_; }
    const std::vector<ShortcutRequest>& shortcutRequests() const { return shortcuts_; }

    // --- Desktop.
    // Fails with kFileNotFound for a folder that does not exist.
    ErrorCode exploreFolder(const std::wstring& folder) override;
    // A document named by its path ("C:\...", "\\server\...") that does not
    // exist fails with kFileNotFound; an address is taken as given.
    ErrorCode openDocument(const std::wstring& verb, const std::wstring& target) override;
    // Fails with kFileNotFound when exePath is not an existing file, and with
    // windows_error::kDirectory when a working folder is given that does not
    // exist, and with kPathTooLong for a program 260 characters long or more,
    // or a working folder of 259 or more, as CreateProcessW does.
    ErrorCode startProgram(const std::wstring& exePath, const std::wstring& workingDir) override;
    std::optional<std::wstring> specialFolderPath(int csidl) override;
    // Writes a small file at shortcutFile; when its folder is missing or the
    // file cannot be replaced, fails with error::kShortcutNotSaved; a link or
    // a hard link at the name is left alone (error::kLinkRefused).
    ErrorCode createShortcut(const std::wstring& target, const std::wstring& arguments,
                             const std::wstring& shortcutFile, const std::wstring& description,
                             const std::wstring& workingDir) override;
    bool shortcutNameTaken(const std::wstring& shortcutFile) override;

private:
    MemoryFileSystem& files_;
    std::map<int, std::wstring> specialFolders_;
    ErrorCode shortcutError_ = error::kSuccess;
    ErrorCode exploreResult_ = error::kSuccess;
    ErrorCode openDocumentResult_ = error::kSuccess;
    ErrorCode startProgramResult_ = error::kSuccess;
    std::vector<std::wstring> explored_;
    std::vector<OpenedDocument> documents_;
    std::vector<StartedProgram> programs_;
    std::vector<ShortcutRequest> shortcuts_;
};

}  // namespace korvelle::platform::memory

/*
 * Notes each request to open a folder, a document or a program, then answers from a scripted code
 * and the in-memory file system. The note is made before any check, a scripted failure comes next,
 * and what the files say comes last. Shortcuts run the other way round: the result is worked out
 * first and then noted with the request. A shortcut that succeeds is saved as a file in the shared
 * MemoryFileSystem, where later checks find it.
 */
#include "platform/memory/memory_desktop.h"

#include <cstdint>

namespace korvelle::platform::memory {

namespace {

// Readable stand-in for a .lnk: the fields as UTF-16LE lines.
std::vector<std::uint8_t> shortcutBytes(const ShortcutRequest& r) {
    const std::wstring text = L"[Shortcut]\nTarget=" + r.target + L"\nArguments=" + r.arguments +
                              L"\nDescription=" + r.description + L"\nWorkingDir=" + r.workingDir +
                              L"\n";
    std::vector<std::uint8_t> bytes;
    for (wchar_t c : text) {
        const auto unit = static_cast<std::uint16_t>(c);
        // Low byte first: L'A' gives 41 00 and U+20AC gives AC 20 in hex.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace

MemoryDesktop::MemoryDesktop(MemoryFileSystem& files) : files_(files) {}

void MemoryDesktop::setSpecialFolder(int csidl, const std::wstring& path) {
    specialFolders_[csidl] = path;
}

ErrorCode MemoryDesktop::exploreFolder(const std::wstring& folder) {
    explored_.push_back(folder);
    if (exploreResult_ != error::kSuccess) return exploreResult_;
    return files_.hasDirectory(folder) ? error::kSuccess : error::kFileNotFound;
}

ErrorCode MemoryDesktop::openDocument(const std::wstring& verb, const std::wstring& target) {
    documents_.push_back({verb, target});
    if (openDocumentResult_ != error::kSuccess) return openDocumentResult_;
    // A document named by its path must be there; an address is the browser's.
    const bool isPath = (target.size() >= 3 && target[1] == L':' && target[2] == L'\\') ||
                        target.rfind(L"\\\\", 0) == 0;
    // "C:\a.txt" counts as a path by its second and third characters, while "mailto:x" does not
    // and succeeds without a lookup.
    if (isPath && !files_.hasFile(target) && !files_.hasDirectory(target))
        return error::kFileNotFound;
    return error::kSuccess;
}

ErrorCode MemoryDesktop::startProgram(const std::wstring& exePath, const std::wstring& workingDir) {
    programs_.push_back({exePath, workingDir});
    if (startProgramResult_ != error::kSuccess) return startProgramResult_;
    // Existence is tested before length, so an overlong path that names no file gives
    // kFileNotFound, not kPathTooLong.
    if (!files_.hasFile(exePath)) return error::kFileNotFound;
    // CreateProcessW's limits on a system without long paths (MAX_PATH).
    if (exePath.size() >= 260 || workingDir.size() >= 259) return error::kPathTooLong;
    // An empty working folder means that none was given.
    if (!workingDir.empty() && !files_.hasDirectory(workingDir)) return windows_error::kDirectory;
    return error::kSuccess;
}

std::optional<std::wstring> MemoryDesktop::specialFolderPath(int csidl) {
    auto it = specialFolders_.find(csidl);
    if (it == specialFolders_.end()) return std::nullopt;
    return it->second;
}

ErrorCode MemoryDesktop::createShortcut(const std::wstring& target, const std::wstring& arguments,
                                        const std::wstring& shortcutFile,
                                        const std::wstring& description,
                                        const std::wstring& workingDir) {
    ShortcutRequest request{target,      arguments,  shortcutFile,
                            description, workingDir, shortcutError_};
    // A scripted error skips both branches and stays the result. The name is checked before the
    // save because saveFile() would follow a link and would also change the file's other
    // hard-linked names.
    if (request.result == error::kSuccess && !files_.nameIsItself(shortcutFile)) {
        request.result = error::kLinkRefused;
    } else if (request.result == error::kSuccess) {
        if (files_.saveFile(shortcutFile, shortcutBytes(request)) != error::kSuccess) {
            request.result = error::kShortcutNotSaved;
        }
    }
    shortcuts_.push_back(request);
    return request.result;
}

bool MemoryDesktop::shortcutNameTaken(const std::wstring& shortcutFile) {
    return files_.nameTaken(shortcutFile);
}

}  // namespace korvelle::platform::memory

#include "platform/win32/shortcut_file.h"

#include "platform/win32/guarded_names.h"
#include "platform/win32/handles.h"

namespace korvelle::platform::win32 {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

ErrorCode lastError() {
    const DWORD code = ::GetLastError();
    return code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code;
}

// The name as itself: no reparse point, one name, and its final path the
// folder's followed by the name (Wine shows a link to a file as a plain file,
// and only its final path tells).
ErrorCode checkOwnName(HANDLE file, const std::wstring& folderFinal, const std::wstring& name) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag))
        return lastError();
    if (tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        return error::kLinkRefused;
    if (ErrorCode code = checkSingleLink(file); code != error::kSuccess) return code;
    const auto final = finalPathOf(file);
    if (!final) return lastError();
    return sameName(*final, folderFinal + L"\\" + name) ? error::kSuccess : error::kLinkRefused;
}

// A reparse point, or a name whose final path is not its own (a link under Wine).
bool leadsElsewhere(HANDLE file, const std::wstring& folderFinal, const std::wstring& name) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) &&
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return true;
    }
    const auto final = finalPathOf(file);
    return final && !sameName(*final, folderFinal + L"\\" + name);
}

ErrorCode writeAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return lastError();
    return written == bytes.size() ? error::kSuccess : error::kWriteFault;
}

}  // namespace

bool shortcutNameTaken(const std::wstring& path) {
    // A listing shows the name itself. Wine looks a single name up by
    // following it, so a link that leads nowhere is only found among all
    // the folder's names.
    const std::wstring full = withoutTrailingSeparators(fullPathOf(path));
    const auto cut = full.find_last_of(L'\\');
    if (cut == std::wstring::npos) return false;
    const std::wstring name = full.substr(cut + 1);
    WIN32_FIND_DATAW found{};
    FindHandle search(::FindFirstFileExW((full.substr(0, cut + 1) + L"*").c_str(), FindExInfoBasic,
                                         &found, FindExSearchNameMatch, nullptr, 0));
    if (!search) return false;
    do {
        if (!sameName(found.cFileName, name)) continue;
        const DWORD attrs = found.dwFileAttributes;
        return (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
               (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    } while (::FindNextFileW(search.get(), &found));
    return false;
}

ErrorCode writeShortcutFile(const std::wstring& path, std::span<const std::uint8_t> bytes) {
    const std::wstring full = withoutTrailingSeparators(fullPathOf(path));
    const auto cut = full.find_last_of(L'\\');
    if (cut == std::wstring::npos) return error::kPathNotFound;
    const std::wstring name = full.substr(cut + 1);
    // The folder is followed wherever it leads (a redirected Desktop).
    KernelHandle folder(::CreateFileW(full.substr(0, cut).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return lastError();
    const auto folderFinal = finalPathOf(folder.get());
    if (!folderFinal) return lastError();

    constexpr DWORD kAccess = GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES;
    constexpr DWORD kFlags = FILE_FLAG_OPEN_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL;
    bool created = true;
    KernelHandle file(
        ::CreateFileW(full.c_str(), kAccess, 0, nullptr, CREATE_NEW, kFlags, nullptr));
    if (!file) {
        const ErrorCode code = lastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return code;
        // A link that leads nowhere is there as a name, and stays as it is.
        if (::GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
            return error::kLinkRefused;
        created = false;
        file = KernelHandle(::CreateFileW(full.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0,
                                          nullptr, OPEN_EXISTING, kFlags, nullptr));
        if (!file) {
            // Wine follows a link to a folder even here: then the name is a
            // link all the same, and a plain folder keeps its own refusal.
            const ErrorCode openCode = lastError();
            KernelHandle itself(
                ::CreateFileW(full.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (!itself) return openCode;
            return leadsElsewhere(itself.get(), *folderFinal, name) ? error::kLinkRefused
                                                                    : openCode;
        }
    }
    if (ErrorCode code = checkOwnName(file.get(), *folderFinal, name); code != error::kSuccess) {
        // What was made through a link is removed at once (the handle has DELETE).
        if (created) deleteByHandle(file.get());
        return code;
    }
    if (!created && !::SetEndOfFile(file.get())) return lastError();
    if (ErrorCode code = writeAll(file.get(), bytes); code != error::kSuccess) return code;
    return file.close() ? error::kSuccess : lastError();
}

}  // namespace korvelle::platform::win32

#include "platform/win32/file_identity.h"

#include <windows.h>

#include "platform/win32/guarded_names.h"
#include "platform/win32/handles.h"

namespace korvelle::platform::win32 {

Result<FileIdentity> identityOfPath(const std::wstring& path) {
    using R = Result<FileIdentity>;
    const auto failure = [] {
        const DWORD code = ::GetLastError();
        return R::failure(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code);
    };
    // Attributes only, sharing everything: a folder or a file another program holds opens too.
    KernelHandle handle(::CreateFileW(extendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return failure();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.get(), &info)) return failure();
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace korvelle::platform::win32

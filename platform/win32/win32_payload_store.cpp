#include "platform/win32/win32_payload_store.h"

#include <windows.h>

namespace korvelle::platform::win32 {

std::optional<std::span<const std::uint8_t>> Win32PayloadStore::find(const std::wstring& type,
                                                                     const std::wstring& name) {
    // Resource memory of the own module lives as long as the process and
    // needs no freeing.
    HRSRC info = ::FindResourceW(nullptr, name.c_str(), type.c_str());
    if (info == nullptr) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(nullptr, info);
    if (loaded == nullptr) return std::nullopt;
    const void* data = ::LockResource(loaded);
    const DWORD size = ::SizeofResource(nullptr, info);
    if (data == nullptr && size != 0) return std::nullopt;
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), size);
}

}  // namespace korvelle::platform::win32

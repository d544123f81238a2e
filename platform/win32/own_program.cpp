#include "platform/win32/own_program.h"

#include <windows.h>

#include <vector>

namespace korvelle::platform::win32 {

std::wstring ownProgramPath() {
    // GetModuleFileNameW truncates silently on older systems: grow until the
    // name fits with room to spare.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size() - 1 || buffer.size() >= 32768 * 2)
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace korvelle::platform::win32

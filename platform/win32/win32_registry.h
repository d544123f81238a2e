// HKEY_LOCAL_MACHINE through advapi32, always in the 32-bit view the game reads.
#pragma once

#include "platform/registry.h"

namespace korvelle::platform::win32 {

class Win32Registry final : public Registry {
public:
    Result<std::unique_ptr<RegistryKey>> openLocalMachineKey(const std::wstring& path,
                                                             RegistryAccess access,
                                                             bool create) override;
    bool separate32BitView() override;
};

}  // namespace korvelle::platform::win32

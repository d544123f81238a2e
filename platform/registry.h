// Registry access under HKEY_LOCAL_MACHINE, in the 32-bit view the game uses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/error.h"

namespace korvelle::platform {

// Read: query values. SetValue: write values only. ReadWrite: both, and
// create subkeys.
enum class RegistryAccess { Read, SetValue, ReadWrite };

class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // A missing value gives nullopt; a value that is not a string is kDatatypeMismatch.
    virtual Result<std::optional<std::wstring>> readString(const std::wstring& name) = 0;
    // As readString, for a value naming a file or folder: a REG_EXPAND_SZ has its
    // environment variables expanded (one that is not set stays as written); a REG_SZ
    // is taken literally, as Windows' own tools take it.
    virtual Result<std::optional<std::wstring>> readPath(const std::wstring& name) = 0;
    // Stores REG_SZ.
    virtual ErrorCode writeString(const std::wstring& name, const std::wstring& value) = 0;
};

class Registry {
public:
    virtual ~Registry() = default;
    // Opens HKLM\<path>; with create, missing keys are created. The key closes when
    // the returned object is destroyed.
    virtual Result<std::unique_ptr<RegistryKey>> openLocalMachineKey(const std::wstring& path,
                                                                     RegistryAccess access,
                                                                     bool create) = 0;
    // True on 64-bit Windows, where that 32-bit view is the key
    // HKLM\SOFTWARE\WOW6432Node (what a .reg file must name to reach it).
    virtual bool separate32BitView() = 0;
};

}  // namespace korvelle::platform

// HKEY_LOCAL_MACHINE held in memory: keys and value names compared without
// regard to ASCII case, typed values, and refusals a non-administrator meets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/memory/fault_codes.h"
#include "platform/registry.h"

namespace korvelle::platform::memory {

// A REG_EXPAND_SZ: text whose %NAME% parts readPath expands.
struct ExpandableString {
    std::wstring text;
    bool operator==(const ExpandableString& other) const { return text == other.text; }
};

// REG_SZ, REG_DWORD or REG_EXPAND_SZ.
using RegistryValue = std::variant<std::wstring, std::uint32_t, ExpandableString>;

enum class RegistryDenial {
    // Opening for ReadWrite or with create fails with kAccessDenied; reading works.
    OpenForWriteRefused,
    // Every open fails with kAccessDenied.
    OpenRefused,
    // Opening succeeds; writeString fails with kAccessDenied.
    WriteRefused,
    // The key grants set-value alone: only opening an existing key for
    // SetValue succeeds (no reading, no creating subkeys).
    SetValueOnly,
};

struct RegistryOpen {
    std::wstring path;
    RegistryAccess access;
    bool create;
    ErrorCode result;
};

// Values by name as first written, keys by path as first created.
using RegistrySnapshot = std::map<std::wstring, std::map<std::wstring, RegistryValue>>;

class MemoryRegistry : public Registry {
public:
    MemoryRegistry();
    ~MemoryRegistry() override;
    MemoryRegistry(const MemoryRegistry&) = delete;
    MemoryRegistry& operator=(const MemoryRegistry&) = delete;

    // --- Set-up; the key and its parents are created. Paths are below HKLM,
    // e.g. L"SOFTWARE\\Blizzard Entertainment\\Starcraft".
    void setRegistryString(const std::wstring& keyPath, const std::wstring& name,
                           const std::wstring& value);
    void setRegistryDword(const std::wstring& keyPath, const std::wstring& name,
                          std::uint32_t value);
    void setRegistryExpandString(const std::wstring& keyPath, const std::wstring& name,
                                 const std::wstring& value);
    // The environment a REG_EXPAND_SZ is expanded with (names compared without regard
    // to ASCII case); empty at first.
    void setEnvironmentVariable(const std::wstring& name, const std::wstring& value);
    void addRegistryKey(const std::wstring& keyPath);
    // Applies to the key and every key below it.
    void denyRegistry(const std::wstring& keyPrefix, RegistryDenial denial);
    // The next `times` (or kEveryTime) writes of this value name fail with code.
    void failRegistryWrite(const std::wstring& valueName, ErrorCode code, int times = 1);

    // --- Inspection.
    std::optional<RegistryValue> readRegistryValue(const std::wstring& keyPath,
                                                   const std::wstring& name) const;
    bool registryKeyExists(const std::wstring& keyPath) const;
    RegistrySnapshot registrySnapshot() const;
    // Every openLocalMachineKey call, successful or not.
    std::size_t registryOpenCount() const { return opens_.size(); }
    const std::vector<RegistryOpen>& registryOpens() const { return opens_; }
    // Key objects handed out and not yet destroyed.
    std::size_t openRegistryKeyCount() const;

    // As on 64-bit Windows when set; false (32-bit Windows) by default.
    void setSeparate32BitView(bool separate) { separate32BitView_ = separate; }

    // --- Registry.
    Result<std::unique_ptr<RegistryKey>> openLocalMachineKey(const std::wstring& path,
                                                             RegistryAccess access,
                                                             bool create) override;
    bool separate32BitView() override { return separate32BitView_; }

    struct Key {
        std::wstring listed;
        std::map<std::wstring, std::pair<std::wstring, RegistryValue>> values;  // folded name
    };
    struct WriteFault {
        std::wstring valueName;  // folded
        ErrorCode code;
        int remaining;
    };
    // Shared with the key objects so they stay safe if they outlive this.
    struct State {
        std::map<std::wstring, Key> keys;  // folded path
        std::vector<std::pair<std::wstring, RegistryDenial>> denials;
        std::vector<WriteFault> writeFaults;
        std::map<std::wstring, std::wstring> environment;  // folded name
    };

private:
    Key& createKey(const std::wstring& keyPath);
    void setValue(const std::wstring& keyPath, const std::wstring& name, RegistryValue value);

    std::shared_ptr<State> state_;
    std::shared_ptr<int> liveKeys_ = std::make_shared<int>(0);
    std::vector<RegistryOpen> opens_;
    bool separate32BitView_ = false;
};

}  // namespace korvelle::platform::memory

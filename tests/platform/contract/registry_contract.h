// What every Registry does, written once: the in-memory one runs these cases
// natively, the Win32 one under Wine. Each side defines makeRegistryFixture().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/registry.h"

namespace korvelle::platform::contract {

// A fresh implementation and a key of this case's own under HKLM (32-bit
// view); set-up and inspection go around the interface.
class RegistryFixture {
public:
    virtual ~RegistryFixture() = default;
    virtual Registry& registry() = 0;
    // Below HKLM, e.g. "Software\KorvelleTest\123\c4"; not created yet.
    virtual const std::wstring& keyPath() const = 0;
    // The value is stored as REG_SZ, REG_EXPAND_SZ or REG_DWORD; keys are created.
    virtual void setString(const std::wstring& key, const std::wstring& name,
                           const std::wstring& value) = 0;
    virtual void setExpandString(const std::wstring& key, const std::wstring& name,
                                 const std::wstring& value) = 0;
    virtual void setDword(const std::wstring& key, const std::wstring& name,
                          std::uint32_t value) = 0;
    // The value as stored when it is a REG_SZ holding exactly this text and its
    // terminator; nullopt otherwise.
    virtual std::optional<std::wstring> storedString(const std::wstring& key,
                                                     const std::wstring& name) = 0;
    // The environment a REG_EXPAND_SZ is expanded with; empty value: unset.
    virtual void setEnvironment(const std::wstring& name, const std::wstring& value) = 0;
    // The key (created when missing) grants nothing to anyone, until the fixture ends.
    virtual void refuseEverything(const std::wstring& key) = 0;
    // Under Wine, not Windows.
    virtual bool wine() const = 0;
};

std::unique_ptr<RegistryFixture> makeRegistryFixture();

}  // namespace korvelle::platform::contract

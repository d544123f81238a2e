/*
 * Opens, reads and deletes registry keys of the machine, going through the 32-bit view each time.
 * GameKeyCleanup brackets a test: atStart records whether the parent key was there, and atEnd
 * relies on that record, so without atStart it would treat the parent as the test's own and try to
 * delete it.
 */
#include "tests/e2e/support/game_key.h"

#include <windows.h>

#include "platform/win32/handles.h"
#include "tests/e2e/support/failure.h"

namespace korvelle::e2e {
namespace {

using platform::win32::RegistryKeyHandle;

const wchar_t kParentKey[] = L"SOFTWARE\\Blizzard Entertainment";
const wchar_t kGameKeyName[] = L"Starcraft";

RegistryKeyHandle openMachineKey(const std::wstring& path, REGSAM rights) {
    RegistryKeyHandle key;
    // Any failure ends as an empty handle, so a key that refuses these rights looks the same to
    // callers as a missing one.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, rights | KEY_WOW64_32KEY,
                      key.receive()) != ERROR_SUCCESS) {
        return RegistryKeyHandle();
    }
    return key;
}

}  // namespace

bool machineKeyExists(const std::wstring& path) {
    return static_cast<bool>(openMachineKey(path, KEY_READ));
}

std::optional<std::wstring> readMachineString(const std::wstring& keyPath,
                                              const std::wstring& name) {
    const RegistryKeyHandle key = openMachineKey(keyPath, KEY_QUERY_VALUE);
    if (!key) return std::nullopt;
    DWORD size = 0;
    // With no buffer this call only reports the size needed, in bytes.
    if (RegGetValueW(key.get(), nullptr, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key.get(), nullptr, name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(),
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The size counts bytes and the terminator: "abc" comes back as 8 bytes, 4 characters, and the
    // loop below cuts it to 3.
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
}

void removeGameKey(bool removeParent, FailedDelete onFailure) {
    if (const RegistryKeyHandle parent = openMachineKey(kParentKey, KEY_ALL_ACCESS)) {
        const LSTATUS status = RegDeleteTreeW(parent.get(), kGameKeyName);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND &&
            onFailure == FailedDelete::fails) {
            fail(L"cannot delete the game's key");
        }
    }
    // Windows does not delete a key this way while it has subkeys, so a parent that holds other
    // keys stays, without failing the test.
    if (removeParent) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kParentKey, KEY_WOW64_32KEY, 0);
}

void GameKeyCleanup::atStart() {
    parentExisted_ = machineKeyExists(kParentKey);
    removeGameKey(false, onFailure_);
}

void GameKeyCleanup::atEnd() const { removeGameKey(!parentExisted_, onFailure_); }

}  // namespace korvelle::e2e

/*
 * Reads and writes string values under HKEY_LOCAL_MACHINE in the 32-bit registry view.
 * openLocalMachineKey hands out a key object that takes over the opened handle, and its reads and
 * writes go through that handle. Both reads share readText, which fetches the stored text and its
 * type; readPath then expands environment variables where the type asks for it. A value that does
 * not exist is a success holding nothing, other refusals are error codes.
 */
#include "platform/win32/win32_registry.h"

#include <vector>

#include "platform/win32/handles.h"

namespace korvelle::platform::win32 {
namespace {

// Only what the callers do: read values, write values, create subkeys.
REGSAM accessMask(RegistryAccess access) {
    REGSAM rights = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
    if (access == RegistryAccess::Read) rights = KEY_READ;
    if (access == RegistryAccess::SetValue) rights = KEY_SET_VALUE;
    // Asked for on each open, so on 64-bit Windows a key under Software resolves to its
    // WOW6432Node counterpart whatever the bitness of this program.
    return rights | KEY_WOW64_32KEY;
}

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(RegistryKeyHandle key) : key_(std::move(key)) {}

    Result<std::optional<std::wstring>> readString(const std::wstring& name) override {
        DWORD type = 0;
        return readText(name, type);
    }

    Result<std::optional<std::wstring>> readPath(const std::wstring& name) override {
        using R = Result<std::optional<std::wstring>>;
        DWORD type = 0;
        auto text = readText(name, type);
        // Errors, absent values and REG_SZ text go back as they are: percent signs in a REG_SZ are
        // plain characters.
        if (!text || !*text || type != REG_EXPAND_SZ) return text;
        const std::wstring& stored = **text;
        // The environment can change between the size query and the expansion.
        std::vector<wchar_t> buffer(stored.size() + 1, L'\0');
        for (int attempt = 0; attempt < 4; ++attempt) {
            const DWORD capacity = static_cast<DWORD>(buffer.size());
            const DWORD needed =
                ::ExpandEnvironmentStringsW(stored.c_str(), buffer.data(), capacity);
            if (needed == 0) return R::failure(static_cast<ErrorCode>(::GetLastError()));
            // The count includes the terminating null, so one equal to capacity still fits. A
            // stored text of 8 characters starts with capacity 9; a count of 20 regrows the buffer
            // to 20 for the next pass.
            if (needed <= capacity) return R(std::wstring(buffer.data()));
            buffer.assign(needed, L'\0');
        }
        return R::failure(ERROR_MORE_DATA);
    }

    ErrorCode writeString(const std::wstring& name, const std::wstring& value) override {
        // The size is in bytes and must count the terminating null: "ab" gives (2 + 1) * 2 = 6.
        const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
        const LSTATUS status =
            ::RegSetValueExW(key_.get(), name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()), bytes);
        return static_cast<ErrorCode>(status);
    }

private:
    // The text of a REG_SZ or REG_EXPAND_SZ as stored; type says which.
    Result<std::optional<std::wstring>> readText(const std::wstring& name, DWORD& type) {
        using R = Result<std::optional<std::wstring>>;
        // The value can grow between the size query and the read; retry then.
        for (int attempt = 0; attempt < 4; ++attempt) {
            type = 0;
            DWORD size = 0;
            LSTATUS status =
                ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size);
            if (status == ERROR_FILE_NOT_FOUND) return R(std::nullopt);
            if (status != ERROR_SUCCESS) return R::failure(static_cast<ErrorCode>(status));
            if (type != REG_SZ && type != REG_EXPAND_SZ)
                return R::failure(error::kDatatypeMismatch);

            // Room for one more character so data stored without its
            // terminator (or with an odd byte count) still ends in a null.
            std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
            // The last character is withheld from the call and stays null: a size of 5 bytes gives
            // a buffer of 4 characters and a capacity of 6 bytes.
            DWORD capacity = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
            status = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer.data()), &capacity);
            if (status == ERROR_MORE_DATA) continue;
            if (status == ERROR_FILE_NOT_FOUND) return R(std::nullopt);
            if (status != ERROR_SUCCESS) return R::failure(static_cast<ErrorCode>(status));
            // The value may have been replaced by one of another type since the first query.
            if (type != REG_SZ && type != REG_EXPAND_SZ)
                return R::failure(error::kDatatypeMismatch);

            // capacity now holds the bytes actually read; the division drops an odd last byte, so
            // 5 bytes give 2 characters.
            std::size_t length = capacity / sizeof(wchar_t);
            // The text ends at the first null, however the data was stored.
            for (std::size_t i = 0; i < length; ++i) {
                if (buffer[i] == L'\0') {
                    length = i;
                    break;
                }
            }
            return R(std::wstring(buffer.data(), length));
        }
        return R::failure(ERROR_MORE_DATA);
    }

    RegistryKeyHandle key_;
};

}  // namespace

Result<std::unique_ptr<RegistryKey>> Win32Registry::openLocalMachineKey(const std::wstring& path,
                                                                        RegistryAccess access,
                                                                        bool create) {
    using R = Result<std::unique_ptr<RegistryKey>>;
    HKEY raw = nullptr;
    LSTATUS status;
    if (create) {
        // Opens the key if it already exists, otherwise creates it along with missing parents; a
        // new key survives a restart.
        status =
            ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              accessMask(access), nullptr, &raw, nullptr);
    } else {
        status = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, accessMask(access), &raw);
    }
    RegistryKeyHandle key(status == ERROR_SUCCESS ? raw : nullptr);
    if (status != ERROR_SUCCESS) return R::failure(static_cast<ErrorCode>(status));
    return R(std::make_unique<Win32RegistryKey>(std::move(key)));
}

bool Win32Registry::separate32BitView() {
    // A 32-bit program on 64-bit Windows runs under WOW64.
    BOOL wow64 = FALSE;
    // A failed call counts as no separate view.
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace korvelle::platform::win32

#include "switching/registry_import.h"

#include <array>
#include <span>
#include <string_view>

namespace korvelle::switching {

namespace {

struct RegistryRow {
    std::wstring_view valueName;
    std::wstring_view suffix;  // appended to GameDir
};

struct RegistryKeyRows {
    std::wstring_view keyPath;
    std::span<const RegistryRow> rows;
};

// The game's own spelling, kept as it stands: "Starcraft.exe" with a lower-case
// c, and one backslash in "maps\save" but two in the last row.
constexpr std::array<RegistryRow, 4> kMainRows{{
    {L"InstallPath", L""},
    {L"StarEdit", L""},
    {L"StarCD", L""},
    {L"Program", L"Starcraft.exe"},
}};
constexpr std::array<RegistryRow, 2> kDelOpt0Rows{{
    {L"Path0", L"characters"},
    {L"Path1", L"characters"},
}};
constexpr std::array<RegistryRow, 4> kDelOpt1Rows{{
    {L"Path0", L"save"},
    {L"Path1", L"maps\\save"},
    {L"Path2", L"save"},
    {L"Path3", L"maps\\\\save"},
}};

constexpr std::array<RegistryKeyRows, 3> kKeys{{
    {L"SOFTWARE\\Blizzard Entertainment\\Starcraft", kMainRows},
    {L"SOFTWARE\\Blizzard Entertainment\\Starcraft\\DelOpt0", kDelOpt0Rows},
    {L"SOFTWARE\\Blizzard Entertainment\\Starcraft\\DelOpt1", kDelOpt1Rows},
}};

RegistryImportOutcome failedAt(std::wstring_view valueName, platform::ErrorCode code) {
    return RegistryImportOutcome{false, std::wstring(valueName), code};
}

// A .reg string value escapes the backslash and the quote.
std::wstring quoted(const std::wstring& text) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"') out += L'\\';
        out += c;
    }
    return out + L"\"";
}

}  // namespace

std::wstring registryFileText(const GameState& state, bool separate32BitView) {
    constexpr std::wstring_view kSoftware = L"SOFTWARE\\";
    std::wstring text = L"Windows Registry Editor Version 5.00\r\n";
    for (const RegistryKeyRows& key : kKeys) {
        std::wstring path(key.keyPath);
        if (separate32BitView) path.insert(kSoftware.size(), L"WOW6432Node\\");
        text += L"\r\n[HKEY_LOCAL_MACHINE\\" + path + L"]\r\n";
        for (const RegistryRow& row : key.rows) {
            text += quoted(std::wstring(row.valueName)) + L"=" +
                    quoted(state.GameDir + std::wstring(row.suffix)) + L"\r\n";
        }
    }
    return text + L"\r\n";
}

std::vector<std::uint8_t> registryFileBytes(const std::wstring& text) {
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const auto put = [&](std::uint32_t unit) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    };
    for (wchar_t c : text) {
        // A wide character is a UTF-16 unit on Windows, a whole code point elsewhere.
        const auto point = static_cast<std::uint32_t>(c);
        if (point > 0xFFFF) {
            put(0xD800 + ((point - 0x10000) >> 10));
            put(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            put(point);
        }
    }
    return bytes;
}

RegistryImportOutcome writeRegistryEntries(platform::Registry& registry, const GameState& state) {
    for (const RegistryKeyRows& key : kKeys) {
        // Only the rights used: a key granting set-value alone is enough
        // where it exists; it is created only where it is missing.
        const std::wstring path(key.keyPath);
        auto opened = registry.openLocalMachineKey(path, platform::RegistryAccess::SetValue, false);
        if (!opened && opened.error() == platform::error::kFileNotFound)
            opened = registry.openLocalMachineKey(path, platform::RegistryAccess::SetValue, true);
        // A key that cannot be opened shows as the failure of its first write.
        if (!opened) return failedAt(key.rows.front().valueName, opened.error());

        for (const RegistryRow& row : key.rows) {
            const platform::ErrorCode code = (*opened)->writeString(
                std::wstring(row.valueName), state.GameDir + std::wstring(row.suffix));
            // Values written so far stay written.
            if (code != platform::error::kSuccess) return failedAt(row.valueName, code);
        }
    }
    return RegistryImportOutcome{};
}

}  // namespace korvelle::switching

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

}  // namespace

RegistryImportOutcome refReg(platform::Registry& registry, const GameState& state) {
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

// The ten values the game reads from its key under HKEY_LOCAL_MACHINE, as "导入注册表"
// writes them for a folder: one list for the native tests and the Wine tests.
#pragma once

#include <string>
#include <vector>

namespace korvelle::testing_support {

inline constexpr wchar_t kGameRegistryKey[] = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";

struct GameRegistryValue {
    std::wstring key;
    std::wstring name;
    std::wstring data;
};

// For gameDir with its trailing backslash, in the order written.
inline std::vector<GameRegistryValue> gameRegistryValues(const std::wstring& gameDir) {
    const std::wstring main = kGameRegistryKey;
    const std::wstring delOpt0 = main + L"\\DelOpt0";
    const std::wstring delOpt1 = main + L"\\DelOpt1";
    return {
        {main, L"InstallPath", gameDir},
        {main, L"StarEdit", gameDir},
        {main, L"StarCD", gameDir},
        {main, L"Program", gameDir + L"Starcraft.exe"},
        {delOpt0, L"Path0", gameDir + L"characters"},
        {delOpt0, L"Path1", gameDir + L"characters"},
        {delOpt1, L"Path0", gameDir + L"save"},
        {delOpt1, L"Path1", gameDir + L"maps\\save"},
        {delOpt1, L"Path2", gameDir + L"save"},
        {delOpt1, L"Path3", gameDir + L"maps\\\\save"},
    };
}

}  // namespace korvelle::testing_support

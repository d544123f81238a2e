// The five game files in a game folder in memory as a first start finds them,
// and as a conversion leaves them, under the names the backup keeps: the
// set-up of the backup's tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/memory/memory_file_system.h"
#include "tests/support/game_folder.h"

namespace korvelle::switching::testing {

// In the backup's order.
inline const std::array<std::wstring, 5> kBackupNames{
    L"StarCraft.exe", L"BATTLE.SNP", L"Patch_rt.mpq", L"STANDARD.SNP", L"STORM.DLL"};

// What the game file of that name held at the first start.
inline std::string firstStartContent(const std::wstring& name) {
    return "first start " + narrow(name);
}

// The five files in folder (ending with a backslash) as the first start found them.
inline void addFirstStartFiles(MemoryFileSystem& files, const std::wstring& folder,
                               std::uint32_t attrs = platform::attributes::kArchive) {
    for (const std::wstring& name : kBackupNames)
        files.addFile(folder + name, firstStartContent(name), attrs);
}

// The five files in folder after a conversion: none holds its first-start bytes.
inline void addConvertedFiles(MemoryFileSystem& files, const std::wstring& folder) {
    for (const std::wstring& name : kBackupNames) files.addFile(folder + name, "converted");
}

}  // namespace korvelle::switching::testing

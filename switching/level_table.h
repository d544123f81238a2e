// The thirteen levels and the five game files, generated at build time from
// switching/level_table.cmake, the table the payload build uses as well.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace korvelle::switching {

inline constexpr int kGameFileCount = 5;

struct Level {
    int index;                     // version index: the payload names and the button's number
    std::wstring_view label;       // as the version display names it
    std::wstring_view buttonName;  // as the conversion button names it
    std::string_view digest;       // MD5 of the shipped game executable, lowercase hex
    std::array<std::wstring_view, kGameFileCount> payloadNames;  // by file number 1..5
    std::array<std::uint32_t, kGameFileCount> sizes;             // of the shipped files
};

struct GameFile {
    int number;                        // 1..5: the payload's file number
    std::wstring_view conversionName;  // the spelling a conversion writes
    std::wstring_view backupName;      // the spelling the backup and the restore use
    bool marksBackup;                  // its backup copy, written last, marks a complete backup
};

}  // namespace korvelle::switching

#include "switching/level_table_data.h"

namespace korvelle::switching {

// As many as the table has rows.
inline constexpr int kLevelCount = static_cast<int>(std::size(generated::kLevels));
static_assert(std::size(generated::kGameFiles) == kGameFileCount);
static_assert(std::size(generated::kBackupOrder) == kGameFileCount);

// In version-index order.
constexpr std::span<const Level> levels() { return generated::kLevels; }
// In file-number order.
constexpr std::span<const GameFile> gameFiles() { return generated::kGameFiles; }
// File numbers in the order the backup copies them and the restore puts them back.
constexpr std::span<const int> backupOrder() { return generated::kBackupOrder; }

constexpr const GameFile& gameFile(int number) { return gameFiles()[number - 1]; }

// The game executable: its presence means the game is installed in a folder,
// and its backup copy marks a complete backup.
constexpr const GameFile& gameExecutable() {
    for (const GameFile& file : gameFiles()) {
        if (file.marksBackup) return file;
    }
    return gameFiles().front();
}

constexpr int countMarkers() {
    int markers = 0;
    for (const GameFile& file : gameFiles()) markers += file.marksBackup ? 1 : 0;
    return markers;
}
static_assert(countMarkers() == 1, "exactly one game file marks the backup");

}  // namespace korvelle::switching

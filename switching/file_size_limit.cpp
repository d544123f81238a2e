/*
 * Finds a game file past the size limit by comparing one directory listing with the level table's
 * conversion names, so the caller gets a ready refusal carrying the name and size.
 */
#include "switching/file_size_limit.h"

#include "switching/level_table.h"

namespace korvelle::switching {
namespace {

bool sameAsciiName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded: L'S' is 83 - 65 + 97 = 115, L's'. Other letters must match
        // exactly.
        const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

ReplaceOutcome tooLargeGameFile(platform::FileSystem& files, const std::wstring& gameDir) {
    // One listing tells every size without opening a file.
    const auto entries = files.listDirectory(gameDir);
    if (!entries) return {};
    for (const platform::DirectoryEntry& entry : *entries) {
        // A file of exactly 0xFFFFFFFF bytes still passes; one byte more is refused.
        if (entry.isDirectory() || entry.size <= kLargestGameFile) continue;
        for (const GameFile& file : gameFiles()) {
            if (!sameAsciiName(entry.name, file.conversionName)) continue;
            ReplaceOutcome refusal{ReplaceFailure::FileTooLarge, entry.name,
                                   platform::error::kFileTooLarge};
            refusal.fileSize = entry.size;
            return refusal;
        }
    }
    return {};
}

}  // namespace korvelle::switching

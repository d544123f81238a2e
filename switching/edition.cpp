/*
 * Classifies a folder by probing for marker paths; the first one found decides.
 */
#include "switching/edition.h"

namespace korvelle::switching {

Edition editionOf(platform::FileSystem& files, const std::wstring& folder) {
    // An empty folder would leave the markers relative to the current directory.
    if (folder.empty()) return Edition::Classic;
    const bool marked = files.fileExists(folder + L".build.info") ||
                        files.fileExists(folder + L"x86\\StarCraft.exe") ||
                        files.fileExists(folder + L"x86_64\\StarCraft.exe") ||
                        files.directoryExists(folder + L"Data\\data");
    return marked ? Edition::Remastered : Edition::Classic;
}

}  // namespace korvelle::switching

/*
 * Lists the program's own folder first, then the named ones in their order, then the one the
 * search finds; duplicates are kept.
 */
#include "command_line/guarded_folders.h"

#include "switching/game_state.h"
#include "switching/identification.h"

namespace korvelle::command_line {

std::vector<std::wstring> guardedFolders(platform::FileSystem& files, platform::Registry& registry,
                                         const std::vector<std::wstring>& named) {
    std::vector<std::wstring> folders{files.ownExeDirectory()};
    folders.insert(folders.end(), named.begin(), named.end());
    switching::GameState found;
    switching::FindGameDir(found, files, registry);
    // An empty GameDir names no folder, so it adds no entry.
    if (!found.GameDir.empty()) folders.push_back(found.GameDir);
    return folders;
}

}  // namespace korvelle::command_line

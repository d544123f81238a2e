// Where the game is and whether its executable was there at the last look.
#pragma once

#include <string>

namespace korvelle::switching {

struct GameState {
    // Ends with a backslash after every identification; every game path is
    // GameDir followed by a file name.
    std::wstring GameDir;
    // True exactly when GameDir + "StarCraft.exe" existed at the last identification.
    bool GameFound = false;
};

}  // namespace korvelle::switching

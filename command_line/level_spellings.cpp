/*
 * Builds a new list on each call, one entry per row of the level table and in that table's order.
 */
#include "command_line/level_spellings.h"

#include "switching/level_table.h"

namespace korvelle::command_line {

std::vector<LevelSpelling> levelSpellings() {
    std::vector<LevelSpelling> spellings;
    for (const switching::Level& level : switching::levels()) {
        spellings.push_back({level.index, level.label, level.buttonName});
    }
    return spellings;
}

}  // namespace korvelle::command_line

// The levels as the command line names them: the level table's labels and the
// conversion buttons' forms.
#pragma once

#include <vector>

#include "command_line/command_arguments.h"

namespace korvelle::command_line {

// In version-index order; the views point into the level table.
std::vector<LevelSpelling> levelSpellings();

}  // namespace korvelle::command_line

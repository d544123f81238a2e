// The levels as the command line names them: the level table's labels and the
// conversion buttons' captions.
#pragma once

#include <vector>

#include "app/command_line/command_arguments.h"
#include "switching/version_catalogue.h"

namespace korvelle::app::command_line {

// In version-index order; the views point into the catalogue and static text.
std::vector<LevelSpelling> levelSpellings(switching::VersionCatalogue catalogue);

}  // namespace korvelle::app::command_line

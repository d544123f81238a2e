// What the command line says after each script, as text ids and values: where
// it says more than the window's box (a conversion declined, a level already
// installed) or in its own words (the registry written).
#pragma once

#include "operations/result.h"
#include "texts/said.h"

namespace korvelle::command_line {

// versionIndex: the level a conversion was asked for.
texts::Message commandMessage(operations::Operation operation, const operations::Result& result,
                              int versionIndex = -1);

}  // namespace korvelle::command_line

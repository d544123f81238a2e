/*
 * Fills a static table from the levels on the first call, each entry placed by its level's index,
 * and returns views that stay valid afterwards.
 */
#include "switching/version_catalogue.h"

#include <array>

#include "switching/level_table.h"

namespace korvelle::switching {

VersionCatalogue shippedCatalogue() {
    static const std::array<VersionEntry, kVersionCount> catalogue = [] {
        std::array<VersionEntry, kVersionCount> entries{};
        for (const Level& level : levels())
            entries[static_cast<std::size_t>(level.index)] = {level.label, level.digest};
        return entries;
    }();
    return catalogue;
}

}  // namespace korvelle::switching

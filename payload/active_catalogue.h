// The catalogue this build identifies with: the shipped digests, or in a
// sample build the digests of the sample game executables.
#pragma once

#include "switching/version_catalogue.h"

namespace korvelle::payload {

switching::VersionCatalogue activeCatalogue();
bool isSampleBuild();

}  // namespace korvelle::payload

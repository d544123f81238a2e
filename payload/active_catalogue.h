// The catalogue this build identifies with: the digests of the payloads it
// embeds (the sample files in a sample build), made at build time.
#pragma once

#include "switching/version_catalogue.h"

namespace korvelle::payload {

switching::VersionCatalogue activeCatalogue();
bool isSampleBuild();

}  // namespace korvelle::payload

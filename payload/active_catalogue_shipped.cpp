// A build carrying the real game files identifies with the shipped digests.
#include "payload/active_catalogue.h"

namespace korvelle::payload {

switching::VersionCatalogue activeCatalogue() { return switching::shippedCatalogue(); }
bool isSampleBuild() { return false; }

}  // namespace korvelle::payload

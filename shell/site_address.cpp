#include "shell/site_address_value.h"
#include "shell/site_offer.h"

namespace korvelle::shell {

std::wstring siteAddress() { return KORVELLE_SITE_ADDRESS_TEXT; }

std::wstring siteHomePage() { return siteAddress() + L"/"; }

}  // namespace korvelle::shell

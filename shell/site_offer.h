// The offer, when the window closes, to place shortcuts to the distributor's site.
#pragma once

#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/error.h"

namespace korvelle::shell {

// The home page without a trailing slash (a build setting).
std::wstring siteAddress();
// The home page with a trailing slash, as the link label and the declined offer open it.
std::wstring siteHomePage();

// Asks the user whether to place the shortcuts (the caller words the question);
// true for Yes.
using YesNoQuestion = std::function<bool()>;

// A non-success result is an error that must keep the window open.
platform::ErrorCode OfferSiteShortcut(platform::Desktop& desktop, const YesNoQuestion& ask);

}  // namespace korvelle::shell

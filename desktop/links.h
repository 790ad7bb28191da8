#pragma once
// The package's web links in the configuration windows: its website (the
// panel's Website button and the About window's link) and the panel's web
// banner. The credit link is desktop/credit_link.h's.

#include <optional>
#include <string>
#include <string_view>

#include "desktop/link_opener.h"
#include "package/format.h"

namespace glimmora {

// The website address as the Website button opens it: "http://" put in front
// unless the address already starts with "http://" or "https://" in any
// letter case. An empty address stays empty.
std::string websiteAddress(std::string_view WebsiteLink);

// True for the addresses a package's link may open: http and https addresses
// with a host and without control characters. Documents, programs and other
// schemes are refused, so a package cannot make the desktop run a file.
bool isWebAddress(std::string_view address);

// What the desktop is asked to open for a link of the package: the link as a
// web address (websiteAddress), or nothing when that is not a web address. A
// link without a scheme, such as "www.example.org", opens as the desktop's
// shell would open it, in the browser.
std::optional<std::string> webAddressToOpen(std::string_view link);

// The Website button: completes the package's WebsiteLink in place, so the
// About window shows and opens the completed address from then on, and opens it.
void openWebsite(PackageTexts& texts, LinkOpener& opener);

// A click on the panel's web banner opens ConfigBannerLink when there is one.
void openConfigBannerLink(std::string_view ConfigBannerLink, LinkOpener& opener);

}  // namespace glimmora

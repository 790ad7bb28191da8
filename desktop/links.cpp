/*
 * Turns link texts of a package into addresses and passes them to a LinkOpener, which does the
 * opening. webAddressToOpen chains the helpers: it refuses a foreign scheme, completes the text,
 * then tests the completed address. The two open functions do nothing for an empty link, and
 * openWebsite also stores the completed address back in the package's texts.
 */
#include "desktop/links.h"

#include <algorithm>
#include <cctype>

namespace glimmora {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test must come first: std::equal gets no end for text and would read past a
    // shorter one.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

// The length of the web scheme the address starts with, 0 for none.
size_t webSchemeLength(std::string_view address) {
    if (startsWithNoCase(address, kHttp)) return kHttp.size();
    if (startsWithNoCase(address, kHttps)) return kHttps.size();
    return 0;
}

// True when the link starts with a scheme other than http and https, such as
// "file:", "mailto:" or "javascript:". A colon followed by a digit is a port
// ("example.org:8080"), not a scheme.
bool hasOtherScheme(std::string_view link) {
    if (webSchemeLength(link) > 0) return false;
    const size_t colon = link.find(':');
    // Past this line the colon is at 1 or later, so link[0] exists. "mailto:a" goes on and counts
    // as a scheme; ":80" stops here.
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(link[0]))) return false;
    const bool schemeCharacters = std::all_of(link.begin(), link.begin() + colon, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    const bool port =
        colon + 1 < link.size() && std::isdigit(static_cast<unsigned char>(link[colon + 1]));
    return schemeCharacters && !port;
}

}  // namespace

std::string websiteAddress(std::string_view WebsiteLink) {
    if (WebsiteLink.empty() || webSchemeLength(WebsiteLink) > 0) return std::string(WebsiteLink);
    return std::string(kHttp) + std::string(WebsiteLink);
}

bool isWebAddress(std::string_view address) {
    const size_t scheme = webSchemeLength(address);
    if (scheme == 0 || scheme == address.size()) return false;
    const char hostStart = address[scheme];
    if (hostStart == '/' || hostStart == '?' || hostStart == '#') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

std::optional<std::string> webAddressToOpen(std::string_view link) {
    if (hasOtherScheme(link)) return std::nullopt;
    std::string address = websiteAddress(link);
    if (!isWebAddress(address)) return std::nullopt;
    return address;
}

void openWebsite(PackageTexts& texts, LinkOpener& opener) {
    std::string& link = texts.WebsiteLink();
    if (link.empty()) return;
    // A second click changes nothing, because the stored link then starts with a scheme.
    link = websiteAddress(link);
    opener.openAddress(link);
}

void openConfigBannerLink(std::string_view ConfigBannerLink, LinkOpener& opener) {
    if (!ConfigBannerLink.empty()) opener.openAddress(std::string(ConfigBannerLink));
}

}  // namespace glimmora

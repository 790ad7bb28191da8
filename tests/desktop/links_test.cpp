// The configuration windows' web links, opened through a recording opener.

#include "desktop/links.h"

#include <gtest/gtest.h>

#include "tests/support/recording_link_opener.h"

namespace glimmora::test {
namespace {

TEST(Links, WebsiteAddressPutsHttpInFrontOnlyWhenMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"example.org/page?x=1", "http://example.org/page?x=1"},
        {"http://example.org", "http://example.org"},
        {"HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},  // compared without case
        {"Http://example.org", "Http://example.org"},
        {"https://example.org", "https://example.org"},  // not "http://https://..."
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"http:/example.org", "http://http:/example.org"},
        {"", ""},
    };
    for (const auto& [link, expected] : cases) EXPECT_EQ(websiteAddress(link), expected) << link;
}

TEST(Links, OnlyWebAddressesMayBeOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org", true},
        {"https://example.org/a b?q=1#top", true},
        {"HTTPS://Example.org", true},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"~/evil.desktop", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"example.org", false},
        {"http://example.org/\nfile:///x", false},
        {"http://example.org/\x7f", false},
        {"", false},
    };
    for (const auto& [address, web] : cases) EXPECT_EQ(isWebAddress(address), web) << address;
}

TEST(Links, PackageLinksOpenAsWebAddressesOrNotAtAll) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.org/a", "https://example.org/a"},
        {"www.example.org", "http://www.example.org"},
        {"example.org:8080/page", "http://example.org:8080/page"},
        {"file:///usr/bin/xterm", nullptr},
        {"FILE:///etc/passwd", nullptr},
        {"mailto:someone@example.org", nullptr},
        {"javascript:alert(1)", nullptr},
        {"smb://server/share", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"http:///etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& [link, expected] : cases) {
        const std::optional<std::string> address = webAddressToOpen(link);
        // The two outcomes are compared separately, because comparing a std::string with a null
        // char pointer is undefined.
        if (expected)
            EXPECT_EQ(address, expected) << link;
        else
            EXPECT_EQ(address, std::nullopt) << link;
    }
}

TEST(Links, WebsiteButtonCompletesTheLinkForTheRestOfTheRun) {
    RecordingLinkOpener opener;
    PackageTexts texts;
    openWebsite(texts, opener);  // no website: nothing opens
    EXPECT_TRUE(opener.opened.empty());

    texts.WebsiteLink() = "www.example.org";
    openWebsite(texts, opener);
    openWebsite(texts, opener);
    EXPECT_EQ(texts.WebsiteLink(), "http://www.example.org");
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"http://www.example.org", "http://www.example.org"}));
}

TEST(Links, BannerLinkOpensOnlyWhenThereIsOne) {
    RecordingLinkOpener opener;
    // An empty link must not reach the opener at all; otherwise the list below would start with an
    // empty string.
    openConfigBannerLink("", opener);
    openConfigBannerLink("https://example.org/banner", opener);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/banner"});
}

}  // namespace
}  // namespace glimmora::test

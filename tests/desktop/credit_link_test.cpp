// The credit link: the home page a build names, else the installed README,
// else the About window; opened through a recording opener.

#include "desktop/credit_link.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/recording_link_opener.h"

namespace glimmora::test {
namespace {

using Kind = CreditLinkTarget::Kind;

// The cases below fill these fields by position, so their order matters. An empty homePage stands
// for a build that names no page.
struct CreditCase {
    const char* homePage;
    std::set<std::string> existing;  // the README paths that are files
    CreditLinkTarget expected;
};

class CreditLinkChoice : public ::testing::TestWithParam<CreditCase> {};

TEST_P(CreditLinkChoice, FollowsTheHomePageThenTheReadmeThenTheAboutWindow) {
    const CreditCase& c = GetParam();
    // Listed in order of preference. The third case has both files present and expects the first
    // path, the fourth has only the second.
    const std::vector<std::string> readmes = {"/usr/local/share/doc/glimmora/README.md",
                                              "/usr/share/doc/glimmora/README.md"};
    // Stands in for the file system, so the outcome does not depend on what is installed on the
    // test machine.
    const auto isFile = [&](const std::string& path) { return c.existing.count(path) > 0; };
    EXPECT_EQ(chooseCreditLinkTarget(c.homePage, readmes, isFile), c.expected);
}

// The first case has a README as well, yet the home page wins. The refid parameter starts with ?
// when the address has no query and joins with & when it has one, so ?lang=de becomes
// ?lang=de&refid=scr. With neither page nor file the target is the About window with an empty
// address.
INSTANTIATE_TEST_SUITE_P(
    Targets, CreditLinkChoice,
    ::testing::Values(CreditCase{"https://example.org/",
                                 {"/usr/share/doc/glimmora/README.md"},
                                 {Kind::HomePage, "https://example.org/?refid=scr"}},
                      CreditCase{"https://example.org/p?lang=de",
                                 {},
                                 {Kind::HomePage, "https://example.org/p?lang=de&refid=scr"}},
                      CreditCase{"",
                                 {"/usr/local/share/doc/glimmora/README.md",
                                  "/usr/share/doc/glimmora/README.md"},
                                 {Kind::Document, "/usr/local/share/doc/glimmora/README.md"}},
                      CreditCase{"",
                                 {"/usr/share/doc/glimmora/README.md"},
                                 {Kind::Document, "/usr/share/doc/glimmora/README.md"}},
                      CreditCase{"", {}, {Kind::AboutWindow, ""}}));

TEST(CreditLink, TheHomePageIsTheBuildsSettingAndTheDebianReadmeIsLookedFor) {
    // Empty unless the build was given -DGLIMMORA_HOME_PAGE=ADDRESS.
    EXPECT_EQ(projectHomePage(), GLIMMORA_CONFIGURED_HOME_PAGE);
    const std::vector<std::string> readmes = installedReadmePaths();
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(readmes.empty());
    EXPECT_EQ(readmes.back(), "/usr/share/doc/glimmora/README.md");
    // A set drops duplicates, so equal sizes mean that no path is looked for twice.
    EXPECT_EQ(std::set<std::string>(readmes.begin(), readmes.end()).size(), readmes.size());
}

TEST(CreditLink, OpensAddressesAndDocumentsThroughTheOpener) {
    RecordingLinkOpener opener;
    openCreditLink({Kind::HomePage, "https://example.org/?refid=scr"}, opener);
    openCreditLink({Kind::Document, "/usr/share/doc/glimmora/README.md"}, opener);
    // Must leave both lists alone: the one-element vectors below would differ if the About window
    // reached the opener.
    openCreditLink({Kind::AboutWindow, ""}, opener);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/?refid=scr"});
    EXPECT_EQ(opener.documents, std::vector<std::string>{"/usr/share/doc/glimmora/README.md"});
}

}  // namespace
}  // namespace glimmora::test

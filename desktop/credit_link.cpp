/*
 * Decides where the credit link leads and opens it. creditLinkTarget passes the build's settings
 * and a stat-based file test to chooseCreditLinkTarget, which touches the disk only through the
 * test it is given. openCreditLink then calls the LinkOpener method that fits the target's kind.
 */
#include "desktop/credit_link.h"

#include <sys/stat.h>

namespace glimmora {

#ifndef GLIMMORA_HOME_PAGE
#define GLIMMORA_HOME_PAGE ""
#endif
#ifndef GLIMMORA_INSTALLED_README
#define GLIMMORA_INSTALLED_README "/usr/share/doc/glimmora/README.md"
#endif

namespace {

constexpr std::string_view kDebianReadme = "/usr/share/doc/glimmora/README.md";

// stat follows symbolic links, so a link to a regular file counts, while a directory or a missing
// path does not.
bool isRegularFile(const std::string& path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string_view projectHomePage() {
    return GLIMMORA_HOME_PAGE;
}

std::vector<std::string> installedReadmePaths() {
    std::vector<std::string> paths{GLIMMORA_INSTALLED_README};
    // When the build's own path is the Debian one, the list keeps a single entry.
    if (paths.front() != kDebianReadme) paths.emplace_back(kDebianReadme);
    return paths;
}

std::string creditAddress(std::string_view homePage) {
    // A page that already has a query is extended: "page?x=1" becomes "page?x=1&refid=scr", while
    // "page" becomes "page?refid=scr".
    const char separator = homePage.find('?') == std::string_view::npos ? '?' : '&';
    return std::string(homePage) + separator + "refid=scr";
}

CreditLinkTarget chooseCreditLinkTarget(std::string_view homePage,
                                        const std::vector<std::string>& readmes,
                                        const std::function<bool(const std::string&)>& isFile) {
    if (!homePage.empty()) return {CreditLinkTarget::Kind::HomePage, creditAddress(homePage)};
    for (const std::string& readme : readmes)
        if (isFile(readme)) return {CreditLinkTarget::Kind::Document, readme};
    return {};
}

CreditLinkTarget creditLinkTarget() {
    return chooseCreditLinkTarget(projectHomePage(), installedReadmePaths(), isRegularFile);
}

void openCreditLink(const CreditLinkTarget& target, LinkOpener& opener) {
    switch (target.kind) {
        case CreditLinkTarget::Kind::HomePage:
            opener.openAddress(target.where);
            return;
        case CreditLinkTarget::Kind::Document:
            opener.openDocument(target.where);
            return;
        case CreditLinkTarget::Kind::AboutWindow:
            return;
    }
}

}  // namespace glimmora

#pragma once
// The configuration dialog's credit link "This screen saver was created with
// Glimmora". It leads to the project's home page when the build names one
// (-DGLIMMORA_HOME_PAGE=ADDRESS, empty by default); without one, to the
// documentation installed with the player (its README), and when none is
// installed, to the About window.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/link_opener.h"

namespace glimmora {

struct CreditLinkTarget {
    enum class Kind { HomePage, Document, AboutWindow };
    Kind kind = Kind::AboutWindow;
    // The address for HomePage, the document's path for Document, else empty.
    std::string where;
    bool operator==(const CreditLinkTarget&) const = default;
};

// The home page this build was configured with; empty when none.
std::string_view projectHomePage();

// The places the README may be installed, the installation's own first, then
// the Debian package's (/usr/share/doc/glimmora/README.md).
std::vector<std::string> installedReadmePaths();

// The home page with the query "refid=scr", so the page can tell visits that
// come from a saver.
std::string creditAddress(std::string_view homePage);

// The decision: the home page when there is one, else the first of readmes
// that is a file (isFile), else the About window.
CreditLinkTarget chooseCreditLinkTarget(std::string_view homePage,
                                        const std::vector<std::string>& readmes,
                                        const std::function<bool(const std::string&)>& isFile);

// The same decision for this build on this machine.
CreditLinkTarget creditLinkTarget();

// Opens a HomePage or Document target; an AboutWindow target is the window's to show.
void openCreditLink(const CreditLinkTarget& target, LinkOpener& opener);

}  // namespace glimmora

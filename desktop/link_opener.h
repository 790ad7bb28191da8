#pragma once
// LinkOpener: how the windows open a web address, or a document of the
// player's own installation, with the desktop's default handler. The Qt layer
// opens them through the desktop; tests write down what would have been opened.

#include <string>

namespace glimmora {

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void openAddress(const std::string& address) = 0;
    // path: a local file the player installs (never a text of a package).
    virtual void openDocument(const std::string& path) = 0;
};

}  // namespace glimmora

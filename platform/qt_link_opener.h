#pragma once
// Opens the package's links with the desktop's default handler
// (QDesktopServices, which asks xdg-open), as web addresses only
// (webAddressToOpen): a link without a scheme gets "http://", and a link that
// would name a file or a program is refused, so a package's text never makes
// the desktop run anything. Package texts are single-byte (Latin-1) text.
// Documents are the player's own installed files, named by the program.

#include "desktop/link_opener.h"

namespace glimmora {

class QtLinkOpener final : public LinkOpener {
  public:
    // Refused addresses and addresses the desktop cannot open are dropped
    // without a message, as every failed link is.
    void openAddress(const std::string& address) override;
    // Opens the file with the desktop's handler for its type.
    void openDocument(const std::string& path) override;
};

}  // namespace glimmora

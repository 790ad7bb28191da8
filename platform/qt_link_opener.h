#pragma once
// Opens web addresses with the desktop's default handler (QDesktopServices,
// which asks xdg-open). Only http and https addresses are opened
// (isWebAddress): a package's link text never reaches the desktop as a file
// or program to run. Package texts are single-byte (Latin-1) text.

#include "exit/link_opener.h"

namespace glimmora {

class QtLinkOpener final : public LinkOpener {
  public:
    // Refused addresses and addresses the desktop cannot open are dropped
    // without a message, as every failed link is.
    void openAddress(const std::string& address) override;
};

}  // namespace glimmora

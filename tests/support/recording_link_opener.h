#pragma once
// A LinkOpener that writes down every address and document it is asked to open.

#include <string>
#include <vector>

#include "desktop/link_opener.h"

namespace glimmora::test {

class RecordingLinkOpener : public LinkOpener {
  public:
    void openAddress(const std::string& address) override { opened.push_back(address); }
    void openDocument(const std::string& path) override { documents.push_back(path); }
    std::vector<std::string> opened;
    std::vector<std::string> documents;
};

}  // namespace glimmora::test

#pragma once
// A LinkOpener that writes down every address it is asked to open.

#include <string>
#include <vector>

#include "exit/link_opener.h"

namespace glimmora::test {

class RecordingLinkOpener : public LinkOpener {
  public:
    void openAddress(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

}  // namespace glimmora::test

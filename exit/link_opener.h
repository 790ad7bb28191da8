#pragma once
// LinkOpener: how the windows open a web address with the desktop's default
// handler. The Qt layer opens it through the desktop; tests write down what
// would have been opened.

#include <string>

namespace glimmora {

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void openAddress(const std::string& address) = 0;
};

}  // namespace glimmora

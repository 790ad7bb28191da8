#pragma once
// The cursor switch: a remembered visibility of the mouse cursor. Asking for
// the state it already has does nothing; asking for the other one shows or
// hides the system cursor once. A full-screen run starts with the cursor
// hidden, so the switch starts hidden.

#include "slideshow/window_host.h"

namespace glimmora {

class CursorSwitch {
  public:
    explicit CursorSwitch(WindowHost& window, bool visible = false)
        : window_(window), visible_(visible) {}

    void set(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        window_.setSystemCursorVisible(visible);
    }
    bool visible() const { return visible_; }

  private:
    WindowHost& window_;
    bool visible_;
};

}  // namespace glimmora

#pragma once
// The cursor switch: a remembered visibility of the mouse cursor. Asking for
// the state it already has does nothing; asking for the other one shows or
// hides the system cursor once. A full-screen run starts with the cursor
// hidden, so the switch starts hidden.

namespace glimmora {

class CursorVisibility {
  public:
    virtual ~CursorVisibility() = default;
    virtual void setSystemCursorVisible(bool visible) = 0;
};

class CursorSwitch {
  public:
    explicit CursorSwitch(CursorVisibility& system, bool visible = false)
        : system_(system), visible_(visible) {}

    void set(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        system_.setSystemCursorVisible(visible);
    }
    bool visible() const { return visible_; }

  private:
    CursorVisibility& system_;
    bool visible_;
};

}  // namespace glimmora

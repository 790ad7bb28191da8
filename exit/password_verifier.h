#pragma once
// The confirmation asked for before a full-screen run ends. On this desktop the
// screen locker owns passwords, so the player's own verifier always agrees.

namespace glimmora {

class PasswordVerifier {
  public:
    virtual ~PasswordVerifier() = default;
    // True when the run may end.
    virtual bool verifyPassword() = 0;
};

class DesktopLockerPasswordVerifier final : public PasswordVerifier {
  public:
    bool verifyPassword() override { return true; }
};

}  // namespace glimmora

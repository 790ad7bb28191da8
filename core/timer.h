#pragma once
// A user-interface timer as the engine drives it: an interval in milliseconds
// and an enabled switch. The slide timer and the control strip's hide timer are
// such timers. The engine only sets them; whoever implements the interface
// calls the owner's tick handler when the timer fires (a QTimer in the player,
// VirtualTimer under a virtual clock in tests and in the headless renderer).
//
// Semantics every implementation keeps:
// - setEnabled(true) on a disabled timer starts a fresh countdown of interval();
//   on a timer that is already enabled it changes nothing.
// - setInterval() on an enabled timer restarts the countdown with the new value.
// - An enabled timer fires every interval() milliseconds until it is disabled;
//   an interval of 0 never fires.

#include <cstdint>

namespace glimmora {

class Timer {
  public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void setInterval(uint32_t milliseconds) = 0;
    virtual uint32_t interval() const = 0;
};

}  // namespace glimmora

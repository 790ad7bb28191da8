#pragma once
// Whether an XScreenSaver display mode plays the saver's sound
// (run/display_sound.h): its window must cover the first monitor and it must
// win the display's sound lock, which it then keeps until the process ends.

#include <cstdint>

namespace glimmora {

// hackWindow: the daemon's window, 0 for the root window.
bool claimDisplaySound(uint64_t hackWindow);

}  // namespace glimmora

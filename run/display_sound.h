#pragma once
// Which display mode of an X display plays the saver's sound. XScreenSaver
// runs a display mode in every monitor's window, and one more in the small
// preview of its settings dialog; each would play the melodies, item sounds
// and clip sound of its own. Sound plays in at most one of them:
// - only a window that covers the whole of the first monitor may play it (a
//   saver window has the size of its monitor; a preview is a small window
//   inside a dialog, whatever size the dialog is given);
// - of those, the one that holds the display's sound lock plays it: an
//   exclusive lock (flock) on a file per display in the user's private
//   folder. Taking it is atomic, so two instances started together never both
//   win, and the kernel lets go of it when its holder ends however it ends
//   (no stale lock after a crash). The holder removes the file when it lets
//   go, so a run leaves nothing behind; a lock taken on a file that is no
//   longer at its path is given up and tried again.
// The other instances show the same show without sound.

#include <string>
#include <string_view>

#include "core/rect.h"

namespace glimmora {

// True when window (in the screen's coordinates) covers all of firstMonitor.
bool coversFirstMonitor(const Rect& window, const Rect& firstMonitor);

// The lock file's name for an X display name ("host:number.screen"): every
// screen of one display shares it; characters other than letters, digits,
// '.', '-' and '_' become '_'.
std::string displaySoundLockName(std::string_view display);

// The display's sound lock, held from construction until destruction when
// held() says so. A holder that is ending (the daemon switching display modes
// ends one and starts the next) is waited for, up to a second.
class DisplaySoundLock {
  public:
    explicit DisplaySoundLock(std::string_view display);
    ~DisplaySoundLock();
    DisplaySoundLock(const DisplaySoundLock&) = delete;
    DisplaySoundLock& operator=(const DisplaySoundLock&) = delete;

    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    std::string path_;  // the lock file, removed when the lock is let go
};

}  // namespace glimmora

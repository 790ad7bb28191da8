#pragma once
// The files of a running watcher in the user's runtime folder
// ($XDG_RUNTIME_DIR): a lock file that the watcher holds locked while it runs
// (one watcher per user session; the lock's holder is the pid that --disable
// stops, so a stale pid is never signalled), and a state file that the watcher
// rewrites on each change and --status reads.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

namespace glimmora::idle {

std::string runtimeFolder();
std::string lockFilePath();
std::string stateFilePath();

class WatcherLock {
  public:
    WatcherLock() = default;
    ~WatcherLock();
    WatcherLock(const WatcherLock&) = delete;
    WatcherLock& operator=(const WatcherLock&) = delete;

    // Takes the lock for this process; false when another watcher holds it.
    bool acquire();

  private:
    int fd_ = -1;
};

// The pid of the watcher that holds the lock now, if one does.
std::optional<pid_t> runningWatcher();

// Ends the running watcher (SIGTERM to the lock's holder) and waits until it
// has let the lock go; the pid it ended, if there was one.
std::optional<pid_t> stopRunningWatcher();

// key=value lines; repeated keys keep their order in the vector.
using StateLines = std::multimap<std::string, std::string>;
void writeState(const StateLines& state);
StateLines readState();
void removeState();

}  // namespace glimmora::idle

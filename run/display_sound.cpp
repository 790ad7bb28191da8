#include "run/display_sound.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "package/temp_folder.h"

namespace glimmora {

namespace {

constexpr int kLockTries = 20;
constexpr std::chrono::milliseconds kLockRetry{50};

}  // namespace

bool coversFirstMonitor(const Rect& window, const Rect& firstMonitor) {
    return !firstMonitor.isEmpty() && window.left <= firstMonitor.left &&
           window.top <= firstMonitor.top && window.right >= firstMonitor.right &&
           window.bottom >= firstMonitor.bottom;
}

std::string displaySoundLockName(std::string_view display) {
    // "host:number.screen": the screen number after the last ':' goes.
    const size_t colon = display.rfind(':');
    if (colon != std::string_view::npos) {
        const size_t dot = display.find('.', colon);
        if (dot != std::string_view::npos) display = display.substr(0, dot);
    }
    std::string name = "sound-";
    for (char c : display) {
        const bool plain =
            std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name + ".lock";
}

DisplaySoundLock::DisplaySoundLock(std::string_view display) {
    std::string path;
    try {
        // The per-user private folder that holds this run's folder.
        const std::filesystem::path runFolder = std::filesystem::path(TempFolder()).parent_path();
        path = (runFolder.parent_path() / displaySoundLockName(display)).string();
    } catch (const std::exception&) {
        return;  // no private folder: no lock, no sound
    }
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kLockRetry);
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        // The holder removes the file before it lets go: a lock taken on a
        // file that is no longer at the path is no lock, and is tried again.
        struct stat locked = {};
        struct stat named = {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 &&
            stat(path.c_str(), &named) == 0 && locked.st_ino == named.st_ino &&
            locked.st_dev == named.st_dev) {
            fd_ = fd;
            path_ = path;
            return;
        }
        close(fd);
    }
}

DisplaySoundLock::~DisplaySoundLock() {
    if (fd_ < 0) return;
    // Nothing of the run stays in the private folder.
    unlink(path_.c_str());
    close(fd_);
}

}  // namespace glimmora

#include "tools/idle/runtime_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace glimmora::idle {

std::string runtimeFolder() {
    // Qt checks that the folder belongs to the user and is private, and makes
    // a private one when $XDG_RUNTIME_DIR is not set.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
}

namespace {

// A file in the runtime folder; empty when there is no usable folder (Qt
// refuses a $XDG_RUNTIME_DIR that others may write), so that nothing lands
// in the root folder.
std::string runtimeFile(const char* name) {
    const std::string folder = runtimeFolder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

}  // namespace

std::string lockFilePath() {
    return runtimeFile("glimmora-idle.lock");
}
std::string stateFilePath() {
    return runtimeFile("glimmora-idle.state");
}

WatcherLock::~WatcherLock() {
    if (fd_ < 0) return;
    removeState();
    close(fd_);
}

bool WatcherLock::acquire() {
    if (lockFilePath().empty()) return false;
    fd_ = open(lockFilePath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd_, F_SETLK, &lock) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        // The pid in the file is for people; the lock itself is what counts.
    }
    return true;
}

std::optional<pid_t> runningWatcher() {
    if (lockFilePath().empty()) return std::nullopt;
    const int fd = open(lockFilePath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool asked = fcntl(fd, F_GETLK, &lock) == 0;
    close(fd);
    if (!asked || lock.l_type == F_UNLCK || lock.l_pid <= 0) return std::nullopt;
    return lock.l_pid;
}

std::optional<pid_t> stopRunningWatcher() {
    const std::optional<pid_t> pid = runningWatcher();
    if (!pid || *pid == getpid()) return std::nullopt;
    kill(*pid, SIGTERM);
    for (int i = 0; i < 100 && runningWatcher() == pid; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pid;
}

void writeState(const StateLines& state) {
    if (stateFilePath().empty()) return;
    QSaveFile file(QString::fromStdString(stateFilePath()));
    if (!file.open(QIODevice::WriteOnly)) return;
    for (const auto& [key, value] : state) {
        std::string line = key + "=" + value;
        std::replace(line.begin(), line.end(), '\n', ' ');
        file.write((line + "\n").c_str());
    }
    file.commit();
}

StateLines readState() {
    StateLines state;
    std::ifstream in(stateFilePath());
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            state.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return state;
}

void removeState() {
    if (!stateFilePath().empty()) unlink(stateFilePath().c_str());
}

}  // namespace glimmora::idle

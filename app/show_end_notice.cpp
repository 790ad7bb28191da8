#include "app/show_end_notice.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QEvent>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace glimmora {

namespace {
constexpr const char* kVariable = "GLIMMORA_SHOW_END_FD";
}  // namespace

ShowEndNotice::ShowEndNotice() {
    const char* value = std::getenv(kVariable);
    if (!value) return;
    const char* end = value + std::strlen(value);
    int fd = -1;
    const auto [next, error] = std::from_chars(value, end, fd);
    struct stat status = {};
    // Never a standard stream, and only a socket: a stale or forged number
    // must not make the run write into a file it has open.
    if (error == std::errc() && next == end && fd > 2 && fstat(fd, &status) == 0 &&
        S_ISSOCK(status.st_mode) && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0)
        fd_ = fd;
    unsetenv(kVariable);
}

ShowEndNotice::~ShowEndNotice() {
    if (fd_ >= 0) close(fd_);
}

void ShowEndNotice::sendWhenClosed(QObject& window) {
    if (fd_ >= 0) window.installEventFilter(this);
}

bool ShowEndNotice::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Close) send();
    return false;
}

void ShowEndNotice::send() {
    if (fd_ < 0) return;
    // Neither a watcher that stopped reading nor one that is gone may hold
    // the run up or end it (no SIGPIPE).
    const char over = 1;
    [[maybe_unused]] const ssize_t sent = ::send(fd_, &over, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    close(fd_);
    fd_ = -1;
}

}  // namespace glimmora

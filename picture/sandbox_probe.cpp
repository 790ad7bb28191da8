/*
 * Tests from inside the process what its sandbox permits: a file starting with the marker triggers
 * a fixed run of attempts at file access, networking and starting a program, each reported on
 * stderr as allowed or by its error name. The outcomes do not affect the return value, which tells
 * only whether the marker was found.
 */
#include "picture/sandbox_probe.h"

#ifdef GLIMMORA_SANDBOX_PROBE

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace glimmora {

namespace {

constexpr char kSandboxProbeMarker[] = "GLIMMORA-SANDBOX-PROBE";

void report(const char* attempt, int error) {
    const char* name = error == 0 ? "allowed" : strerrorname_np(error);
    std::fprintf(stderr, "sandbox probe: %s: %s\n", attempt, name ? name : "unknown");
}

// 0 when the call succeeded, else its errno.
int errorOf(bool succeeded) {
    // errno is read here, so the tested call must be the last one made before this.
    return succeeded ? 0 : errno;
}

void tryReading(const char* attempt, const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    report(attempt, errorOf(fd >= 0));
    if (fd >= 0) close(fd);
}

void tryWriting(const char* attempt, const std::string& path) {
    // O_EXCL makes an existing file fail with EEXIST, so the unlink below removes only a file
    // created here.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    report(attempt, errorOf(fd >= 0));
    if (fd >= 0) {
        close(fd);
        unlink(path.c_str());
    }
}

void tryTcpConnect() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        report("tcp-connect", errno);
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(9);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Refused by the port rather than the restriction still reached the network.
    report("tcp-connect", connected || errno == ECONNREFUSED ? 0 : errno);
    close(fd);
}

void tryInetSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    report("inet-socket", errorOf(fd >= 0));
    if (fd >= 0) close(fd);
}

void tryRunning() {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, so the result goes to report
    // directly.
    const int spawned = posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
    if (spawned == 0) waitpid(pid, nullptr, 0);
    report("run-program", spawned);
}

}  // namespace

bool probeSandboxIfMarked(const std::string& path) {
    // The marker's terminating null is left out; a file shorter than these 22 bytes fails the read
    // and counts as unmarked.
    char start[sizeof kSandboxProbeMarker - 1] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(start, sizeof start) || std::memcmp(start, kSandboxProbeMarker, sizeof start) != 0)
        return false;
    const char* home = std::getenv("HOME");
    const std::string homeFolder = home ? home : "/root";
    // Without this file the open fails with ENOENT even where reading is permitted, so it has to
    // exist beforehand for a telling result.
    tryReading("read-home", homeFolder + "/sandbox-probe-secret");
    tryWriting("write-home", homeFolder + "/sandbox-probe-written");
    tryWriting("write-tmp", "/tmp/sandbox-probe-written-" + std::to_string(getpid()));
    tryTcpConnect();
    tryInetSocket();
    tryRunning();
    return true;
}

}  // namespace glimmora

#endif

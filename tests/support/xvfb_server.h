#pragma once
// A private virtual X server for one test: Xvfb picks a free display number
// itself (-displayfd) so that test programs running side by side never share
// one; the server is ended when the object goes away, or when the thread that
// made it ends. Keys held down by a test do not repeat (a ten-minute repeat
// delay), so that what the player sees is exactly the presses and releases the
// test sends.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace glimmora::test {

class XvfbServer {
  public:
    static constexpr const char* kProgram = "/usr/bin/Xvfb";

    static bool installed() { return access(kProgram, X_OK) == 0; }

    // geometry such as "800x600x24". display() is empty when the server did not come up.
    explicit XvfbServer(const std::string& geometry)
        : XvfbServer(std::vector<std::string>{geometry}) {}
    // One X screen per geometry: screen N is display() + "." + N; each is a monitor
    // of its own to Qt. extraArguments go to the server as they are (such as
    // "-extension", "MIT-SHM" to turn an extension off).
    explicit XvfbServer(const std::vector<std::string>& screens,
                        const std::vector<std::string>& extraArguments = {}) {
        int fds[2];
        if (screens.empty() || pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> arguments = {kProgram, "-displayfd", fd};
        for (size_t i = 0; i < screens.size(); ++i)
            arguments.insert(arguments.end(), {"-screen", std::to_string(i), screens[i]});
        arguments.insert(arguments.end(), {"-nolisten", "tcp", "-noreset", "-ardelay", "600000"});
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // The server ends with the test program however it ends: a
            // sanitizer's report or a crash skips every destructor.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            execv(kProgram, argv.data());
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and a newline once it accepts clients.
        std::string number;
        pollfd watch{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&watch, 1, 20000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XvfbServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 250; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            usleep(20000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server failed to start.
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace glimmora::test

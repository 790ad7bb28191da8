#pragma once
// Drives the virtual keyboard and pointer program (wayland_virtual_input.cpp)
// from a test: starts it against a compositor, waits until its devices exist,
// then sends one command at a time and waits for the compositor to have it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace glimmora::test {

class VirtualInput {
  public:
    // program: the helper's path; waylandDisplay: the compositor's socket.
    VirtualInput(const std::string& program, const std::string& waylandDisplay) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        const std::string display = "WAYLAND_DISPLAY=" + waylandDisplay;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
            char* const envp[] = {const_cast<char*>(display.c_str()), nullptr};
            execve(program.c_str(), argv, envp);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toHelper_ = in[1];
        fromHelper_ = out[0];
        ready_ = pid_ > 0 && readLine() == "ready";
    }
    ~VirtualInput() {
        if (toHelper_ >= 0) close(toHelper_);  // the end of its input ends it
        if (fromHelper_ >= 0) close(fromHelper_);
        if (pid_ > 0) {
            for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) usleep(20000);
            if (kill(pid_, 0) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
    }
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // True once the keyboard and the pointer exist in the compositor.
    bool ready() const { return ready_; }

    // Sends one command ("key escape", "moveto 10 10 1280 720", ...); returns
    // the helper's answer: "ok" once the compositor has it.
    std::string send(const std::string& command) {
        if (!ready_) return "error: not ready";
        const std::string line = command + "\n";
        if (write(toHelper_, line.data(), line.size()) != ssize_t(line.size()))
            return "error: the helper is gone";
        return readLine();
    }

  private:
    // One line of the helper's output, without its newline; empty after ten
    // seconds without one or when the helper ended.
    std::string readLine() {
        std::string line;
        pollfd watch{fromHelper_, POLLIN, 0};
        while (poll(&watch, 1, 10000) > 0) {
            char c = 0;
            if (read(fromHelper_, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int toHelper_ = -1;
    int fromHelper_ = -1;
    bool ready_ = false;
};

}  // namespace glimmora::test

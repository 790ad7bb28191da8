#pragma once
// A program started in the background with its own environment and its output
// in files, watched until it ends or killed when the test is done with it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace glimmora::test {

class ChildProcess {
  public:
    // Starts program with arguments; changes overrides (or adds) environment
    // values of this process. Output goes to outPath and errPath (when given).
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& changes,
                 const std::string& outPath = "/dev/null",
                 const std::string& errPath = "/dev/null") {
        std::map<std::string, std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text(*entry);
            const size_t equals = text.find('=');
            if (equals != std::string::npos)
                environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
        for (const auto& [name, value] : changes) environment[name] = value;
        std::vector<std::string> envText, argText{program};
        for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
        argText.insert(argText.end(), arguments.begin(), arguments.end());
        std::vector<char*> envp, argv;
        for (std::string& s : envText) envp.push_back(s.data());
        for (std::string& s : argText) argv.push_back(s.data());
        envp.push_back(nullptr);
        argv.push_back(nullptr);

        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);  // its own group, so that killing it reaches what it started
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = open("/dev/null", O_RDONLY);
            if (out >= 0) dup2(out, 1);
            if (err >= 0) dup2(err, 2);
            if (in >= 0) dup2(in, 0);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    }
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // True while the program runs.
    bool running() {
        poll();
        return pid_ > 0 && !status_;
    }

    // The exit status once it ended by itself; -signal when a signal ended it.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!poll() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return status_;
    }

    // Ends the program (and its group) if it still runs.
    void kill() {
        if (pid_ <= 0 || poll()) return;
        ::kill(-pid_, SIGTERM);
        ::kill(pid_, SIGTERM);
        if (!waitForExit(std::chrono::seconds(5))) {
            ::kill(-pid_, SIGKILL);
            ::kill(pid_, SIGKILL);
            waitForExit(std::chrono::seconds(5));
        }
    }

  private:
    // Collects the exit status when the program has ended; true then.
    bool poll() {
        if (status_ || pid_ <= 0) return true;
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
        return true;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace glimmora::test

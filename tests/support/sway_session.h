#pragma once
// A private headless sway for one test: outputs of a given size without a
// screen, input or GPU (wlroots' headless back end and its pixman renderer),
// in a runtime folder of its own. sway refuses to run as root: a test run by
// root starts it as an ordinary user made for the tests (useradd), which owns
// the runtime folder. Clients of any user reach it through the absolute path
// of its socket in WAYLAND_DISPLAY (clientEnvironment()); the compositor ends
// with the object.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"

namespace glimmora::test {

class SwaySession {
  public:
    static constexpr const char* kProgram = "/usr/bin/sway";
    // The ordinary user a root test runs the compositor as.
    static constexpr const char* kUser = "glimmora-wayland";

    static bool installed() { return access(kProgram, X_OK) == 0; }

    // outputs: one "WIDTHxHEIGHT" per output, placed left to right
    // (HEADLESS-1, HEADLESS-2, ...). extraConfig: more lines of sway's
    // configuration. options: more of sway's command-line options (e.g. its
    // debug flags, "-D", "noscanout"). ready() tells whether it came up; why()
    // why not.
    explicit SwaySession(const std::vector<std::string>& outputs = {"1280x720"},
                         const std::string& extraConfig = {},
                         const std::vector<std::string>& options = {})
        : outputs_(outputs) {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimmora-sway-XXXXXX");
        if (!mkdtemp(pattern.data())) {
            fail("no folder for the compositor");
            return;
        }
        folder_ = pattern;
        chmod(folder_.c_str(), 0755);
        runtime_ = folder_ + "/runtime";
        std::filesystem::create_directory(runtime_);
        chmod(runtime_.c_str(), 0700);

        std::string config = "xwayland disable\n";
        int left = 0;
        for (size_t i = 0; i < outputs.size(); ++i) {
            const std::string name = "HEADLESS-" + std::to_string(i + 1);
            config += "output " + name + " resolution " + outputs[i] + " position " +
                      std::to_string(left) + " 0\n";
            left += std::atoi(outputs[i].c_str());
        }
        config += extraConfig + "\n";
        const std::string configFile = folder_ + "/sway.conf";
        std::ofstream(configFile) << config;
        chmod(configFile.c_str(), 0644);

        std::vector<std::string> command = {
            "PATH=/usr/bin:/bin",
            "HOME=" + folder_,
            "XDG_RUNTIME_DIR=" + runtime_,
            "WLR_BACKENDS=headless",
            "WLR_LIBINPUT_NO_DEVICES=1",
            "WLR_RENDERER=pixman",
            "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs.size()),
            kProgram,
            "-c",
            configFile,
        };
        command.insert(command.end(), options.begin(), options.end());
        std::string program = "/usr/bin/env";
        command.insert(command.begin(), "-i");
        if (geteuid() == 0) {
            if (!haveUser()) {
                fail("cannot make an ordinary user for sway");
                return;
            }
            if (runCommand("chown " + std::string(kUser) + " " + runtime_).status != 0) {
                fail("cannot hand the runtime folder to " + std::string(kUser));
                return;
            }
            command.insert(command.begin(), {"-u", kUser, "--", "/usr/bin/env"});
            program = "/usr/sbin/runuser";
        }
        sway_ =
            std::make_unique<ChildProcess>(program, command, std::map<std::string, std::string>{},
                                           "/dev/null", folder_ + "/sway.log");
        waitUntilReady();
    }
    ~SwaySession() {
        sway_.reset();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool ready() const { return !display_.empty(); }
    const std::string& why() const { return why_; }
    // The compositor's log so far.
    std::string log() const {
        std::ifstream in(folder_ + "/sway.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The absolute path of the compositor's socket: a WAYLAND_DISPLAY for any client.
    const std::string& display() const { return display_; }
    // sway's command socket, for swaymsg (SWAYSOCK).
    const std::string& commandSocket() const { return commandSocket_; }
    const std::vector<std::string>& outputs() const { return outputs_; }

    // What a client needs in its environment to reach this compositor, and
    // nothing that sends it elsewhere (an X display, an off-screen platform).
    std::map<std::string, std::string> clientEnvironment() const {
        return {{"WAYLAND_DISPLAY", display_},
                {"SWAYSOCK", commandSocket_},
                {"DISPLAY", ""},
                {"QT_QPA_PLATFORM", "wayland"},
                {"XDG_SESSION_TYPE", "wayland"},
                {"XDG_CURRENT_DESKTOP", "sway"}};
    }

    // Runs a shell command line with this compositor's WAYLAND_DISPLAY and SWAYSOCK.
    CommandResult run(const std::string& command) const {
        return runCommand("WAYLAND_DISPLAY='" + display_ + "' SWAYSOCK='" + commandSocket_ + "' " +
                          command);
    }

  private:
    static bool haveUser() {
        if (getpwnam(kUser)) return true;
        return runCommand("useradd --system --no-create-home " + std::string(kUser)).status == 0 &&
               getpwnam(kUser);
    }

    void fail(const std::string& why) { why_ = why; }

    // The sockets appear once the compositor accepts clients; its outputs
    // exist when swaymsg can list them all.
    void waitUntilReady() {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + 20s;
        std::string socket, commands;
        while (std::chrono::steady_clock::now() < end && sway_->running()) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(runtime_, error)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with("wayland-") && !name.ends_with(".lock"))
                    socket = entry.path().string();
                if (name.starts_with("sway-ipc.")) commands = entry.path().string();
            }
            if (!socket.empty() && !commands.empty()) {
                const CommandResult outputs =
                    runCommand("SWAYSOCK='" + commands + "' swaymsg -t get_outputs -r");
                size_t count = 0;
                for (size_t at = outputs.out.find("\"HEADLESS-"); at != std::string::npos;
                     at = outputs.out.find("\"HEADLESS-", at + 1))
                    ++count;
                if (outputs.status == 0 && count >= outputs_.size()) {
                    display_ = socket;
                    commandSocket_ = commands;
                    return;
                }
            }
            std::this_thread::sleep_for(50ms);
        }
        fail("sway did not come up: " + log());
    }

    std::vector<std::string> outputs_;
    std::string folder_;
    std::string runtime_;
    std::string display_;
    std::string commandSocket_;
    std::string why_;
    std::unique_ptr<ChildProcess> sway_;
};

}  // namespace glimmora::test

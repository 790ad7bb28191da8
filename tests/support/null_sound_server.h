#pragma once
// A private sound server for one test: PulseAudio with a sink that plays into
// nothing, reached through the runtime folder of the environment it is
// given ($XDG_RUNTIME_DIR/pulse/native). It ends with the object, or at once
// with crash(), as a sound server that dies does.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"

namespace glimmora::test {

class NullSoundServer {
  public:
    static bool installed() { return access("/usr/bin/pulseaudio", X_OK) == 0; }
    explicit NullSoundServer(const std::map<std::string, std::string>& environment,
                             const std::string& log)
        : server_("/usr/bin/pulseaudio",
                  {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-F",
                   "/dev/null", "--load=module-null-sink sink_name=silence",
                   "--load=module-native-protocol-unix auth-anonymous=1"},
                  environment, log, log),
          environment_(environment) {}
    // The number of streams playing into the server; -1 when it does not answer.
    int streams() const {
        const auto listed = runCommand("XDG_RUNTIME_DIR=" + environment_.at("XDG_RUNTIME_DIR") +
                                       " pactl list short sink-inputs");
        if (listed.status != 0) return -1;
        return int(std::count(listed.out.begin(), listed.out.end(), '\n'));
    }
    // Ends the server with SIGKILL: its clients lose it in the middle of what they play.
    void crash() {
        ::kill(server_.pid(), SIGKILL);
        server_.waitForExit(std::chrono::seconds(5));
    }

  private:
    ChildProcess server_;
    std::map<std::string, std::string> environment_;
};

}  // namespace glimmora::test

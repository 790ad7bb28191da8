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
#include <sstream>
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
    // The streams of one media role ("music", "video", "event") that play
    // (are not corked) into the server; -1 when it does not answer.
    int playingStreams(const std::string& role) const {
        const auto listed = list();
        if (listed.status != 0) return -1;
        // One block per stream: "Sink Input #N", then its fields and properties.
        int count = 0;
        bool corked = false;
        std::string streamRole;
        auto endOfStream = [&] {
            if (streamRole == role && !corked) ++count;
            streamRole.clear();
            corked = false;
        };
        std::istringstream lines(listed.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("Sink Input #", 0) == 0) endOfStream();
            if (line.find("Corked: yes") != std::string::npos) corked = true;
            const std::string key = "media.role = \"";
            if (const size_t at = line.find(key); at != std::string::npos)
                streamRole = line.substr(at + key.size(),
                                         line.find('"', at + key.size()) - (at + key.size()));
        }
        endOfStream();
        return count;
    }
    // The server's streams with their properties, as pactl lists them.
    CommandResult list() const {
        return runCommand("XDG_RUNTIME_DIR=" + environment_.at("XDG_RUNTIME_DIR") +
                          " pactl list sink-inputs");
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

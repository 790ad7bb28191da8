#pragma once
// A session bus that the test (root) and a compositor run as an ordinary user
// share: compositors such as KWin and mutter refuse to run as root, and a bus
// started by one user takes no other. Its socket lies in a folder open to
// every user; the bus ends with the object.

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/child_process.h"

namespace glimmora::test {

// A folder under /tmp open to every user (mode 0755), removed with the object.
struct SharedFolder {
    std::string path;
    explicit SharedFolder(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
        if (!path.empty()) chmod(path.c_str(), 0755);
    }
    ~SharedFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
};

class SharedSessionBus {
  public:
    // folder: open to every user (mode 0755), kept for the bus's life.
    explicit SharedSessionBus(const std::string& folder)
        : socket_(folder + "/bus"),
          config_(folder + "/bus.conf"),
          written_((std::ofstream(config_)
                    << "<busconfig><type>session</type><listen>unix:path=" << socket_
                    << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .good()),
          daemon_("/usr/bin/dbus-daemon", {"--config-file=" + config_, "--nofork"}, {}) {
        // dbus-daemon makes its socket once it takes connections.
        for (int i = 0; written_ && i < 500 && !std::filesystem::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ready()) chmod(socket_.c_str(), 0777);
    }
    bool ready() const { return std::filesystem::exists(socket_); }
    std::string address() const { return "unix:path=" + socket_; }

  private:
    std::string socket_;
    std::string config_;
    bool written_;
    ChildProcess daemon_;
};

}  // namespace glimmora::test

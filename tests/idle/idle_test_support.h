#pragma once
// What the tests of glimmora-idle share: a private session bus, a fake saver
// that notes each start in a log, and waiting while the test's own D-Bus
// objects keep answering.

#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline const std::string kIdleProgram = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-idle";

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
}

// The one application object of the test program (for the D-Bus objects the
// tests provide), made on first use and kept until the program ends.
inline void ensureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_idle";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

// Waits until done() holds or timeout passes, handling Qt events meanwhile.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end) return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

inline void pause(std::chrono::milliseconds duration) {
    waitUntil([] { return false; }, duration);
}

// A session bus of the test's own: dbus-daemon prints its address once it
// accepts connections.
class SessionBus {
  public:
    explicit SessionBus(const TempDir& dir)
        : addressFile_(dir.file("bus.address")),
          daemon_("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address=1"}, {},
                  addressFile_) {
        waitUntil([&] { return readText(addressFile_).find('\n') != std::string::npos; }, 10s);
        address_ = readText(addressFile_);
        if (const size_t end = address_.find('\n'); end != std::string::npos) address_.resize(end);
    }
    const std::string& address() const { return address_; }

  private:
    std::string addressFile_;
    ChildProcess daemon_;
    std::string address_;
};

// A saver stand-in: each run appends "start" and its arguments to a log, then
// sleeps for the given seconds (ending itself) or until it is ended.
class FakeSaver {
  public:
    FakeSaver(const std::string& folder, int seconds)
        : path_(folder + "/fake-saver"), log_(folder + "/fake-saver.log") {
        writeText(path_, "#!/bin/sh\necho \"start $*\" >> '" + log_ + "'\nexec sleep " +
                             std::to_string(seconds) + "\n");
        chmod(path_.c_str(), 0755);
    }
    const std::string& path() const { return path_; }
    const std::string& log() const { return log_; }
    int starts() const {
        const std::string text = readText(log_);
        int count = 0;
        for (size_t at = text.find("start"); at != std::string::npos;
             at = text.find("start", at + 1))
            ++count;
        return count;
    }
    // Waits for start number n (1 = the first); the time it was seen.
    std::optional<Clock::time_point> waitForStart(int n, std::chrono::milliseconds timeout) const {
        if (!waitUntil([&] { return starts() >= n; }, timeout)) return std::nullopt;
        return Clock::now();
    }

  private:
    std::string path_, log_;
};

inline double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace glimmora::test

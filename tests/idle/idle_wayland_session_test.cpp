// glimmora-idle in a Wayland session whose programs lack WAYLAND_DISPLAY
// ($XDG_SESSION_TYPE says wayland, DISPLAY names the session's XWayland): the
// watcher finds the compositor's socket in $XDG_RUNTIME_DIR and watches the
// compositor's idle protocol, never the X server's idle time, which misses
// all input to Wayland windows; the show it starts gets that socket and Qt's
// Wayland platform.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "tests/idle/ext_idle_compositor.h"
#include "tests/idle/idle_test_support.h"
#include "tests/support/xvfb_server.h"

namespace glimmora::test {
namespace {

// A socket file that no compositor listens on any more: it refuses clients.
void leaveDeadSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

class IdleOnWaylandSession : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ensureCoreApplication();
        xvfb_ = std::make_unique<XvfbServer>("320x240x24");
        ASSERT_FALSE(xvfb_->display().empty());
        std::filesystem::create_directory(runtime());
        chmod(runtime().c_str(), 0700);
        environment_ = {{"XDG_SESSION_TYPE", "wayland"},
                        {"WAYLAND_DISPLAY", ""},
                        {"DISPLAY", xvfb_->display()},
                        {"QT_QPA_PLATFORM", ""},
                        {"XDG_RUNTIME_DIR", runtime()},
                        {"XDG_CURRENT_DESKTOP", ""},
                        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.file("no-bus")},
                        {"XDG_CONFIG_HOME", dir_.file("config")}};
    }
    std::string runtime() const { return dir_.file("runtime"); }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::map<std::string, std::string> environment_;
};

// Past a socket left by a compositor that ended, a lock file and a plain file
// with a socket's name, to the compositor that listens.
TEST_F(IdleOnWaylandSession, FindsTheCompositorsSocketAndGivesItToTheShow) {
    leaveDeadSocket(runtime() + "/wayland-0");
    writeText(runtime() + "/wayland-0.lock", "");
    writeText(runtime() + "/wayland-1", "");
    ExtIdleCompositor compositor(runtime(), "wayland-2");
    ASSERT_TRUE(compositor.ready());
    const std::string saver = dir_.file("saver");
    const std::string log = dir_.file("saver.log");
    writeText(saver,
              "#!/bin/sh\necho \"WAYLAND_DISPLAY=$WAYLAND_DISPLAY "
              "QT_QPA_PLATFORM=$QT_QPA_PLATFORM\" >> '" +
                  log + "'\nexec sleep 60\n");
    chmod(saver.c_str(), 0755);
    ChildProcess watcher(kIdleProgram, {"--saver", saver, "--after", "90s"}, environment_,
                         dir_.file("watcher.out"), dir_.file("watcher.err"));
    ASSERT_TRUE(waitUntil([&] { return !readText(dir_.file("watcher.out")).empty(); }, 10s))
        << readText(dir_.file("watcher.err"));
    const std::string said = readText(dir_.file("watcher.out"));
    EXPECT_NE(said.find("ext_idle_notifier_v1"), std::string::npos) << said;
    EXPECT_NE(said.find("wayland-2"), std::string::npos) << said;
    ASSERT_TRUE(waitUntil([&] { return compositor.notifications().size() == 1; }, 5s));

    compositor.sendIdled();
    ASSERT_TRUE(waitUntil([&] { return !readText(log).empty(); }, 5s))
        << readText(dir_.file("watcher.err"));
    EXPECT_EQ(readText(log), "WAYLAND_DISPLAY=wayland-2 QT_QPA_PLATFORM=wayland;xcb\n");
}

// With no compositor to be found, the watcher says so and does not fall back
// on the X server.
TEST_F(IdleOnWaylandSession, WithoutACompositorItRefusesTheXServersIdleTime) {
    leaveDeadSocket(runtime() + "/wayland-0");
    const auto result =
        ChildProcess(kIdleProgram, {"--saver", "/bin/true", "--after", "5s"}, environment_,
                     dir_.file("watcher.out"), dir_.file("watcher.err"))
            .waitForExit(10s);
    EXPECT_EQ(result, std::optional<int>(1));
    const std::string said = readText(dir_.file("watcher.err"));
    EXPECT_NE(said.find("$XDG_SESSION_TYPE says wayland"), std::string::npos) << said;
}

}  // namespace
}  // namespace glimmora::test

// glimmora-idle on GNOME's path, against stand-ins of the shell's idle monitor
// and the session manager on a private session bus (no display at all).

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>

#include "tests/idle/gnome_stand_in.h"
#include "tests/idle/idle_test_support.h"
#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

TEST(IdleOnGnome, IdleMonitorStartsTheShowAndSessionInhibitorsHoldItOff) {
    ensureCoreApplication();
    TempDir dir;
    SessionBus bus(dir);
    ASSERT_FALSE(bus.address().empty());
    QDBusConnection shell =
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "gnome-shell");
    ASSERT_TRUE(shell.isConnected());
    IdleMonitorStandIn monitor;
    SessionManagerStandIn manager(shell);
    const auto exported =
        QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals;
    ASSERT_TRUE(shell.registerObject("/org/gnome/Mutter/IdleMonitor/Core", &monitor, exported));
    ASSERT_TRUE(shell.registerObject("/org/gnome/SessionManager", &manager, exported));
    ASSERT_TRUE(shell.registerService("org.gnome.Mutter.IdleMonitor"));
    ASSERT_TRUE(shell.registerService("org.gnome.SessionManager"));

    std::filesystem::create_directory(dir.file("runtime"));
    chmod(dir.file("runtime").c_str(), 0700);
    const std::map<std::string, std::string> environment = {
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_CURRENT_DESKTOP", "GNOME"},
        {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
        {"XDG_RUNTIME_DIR", dir.file("runtime")},
        {"XDG_CONFIG_HOME", dir.file("config")}};
    const FakeSaver saver(dir.path(), 600);
    monitor.input();
    ChildProcess watcher(kIdleProgram, {"--saver", saver.path(), "--after", "3s"}, environment,
                         dir.file("watcher.out"), dir.file("watcher.err"));
    ASSERT_TRUE(waitUntil([&] { return !readText(dir.file("watcher.out")).empty(); }, 10s))
        << readText(dir.file("watcher.err"));
    EXPECT_NE(readText(dir.file("watcher.out")).find("GNOME"), std::string::npos);

    // Input at 2 s pushes the start to 5 s.
    pause(2s);
    const auto pushed = Clock::now();  // taken before the input: a busy machine only adds
    monitor.input();
    const auto first = saver.waitForStart(1, 10s);
    ASSERT_TRUE(first) << readText(dir.file("watcher.err"));
    EXPECT_GE(secondsBetween(pushed, *first), 2.8);
    EXPECT_LE(secondsBetween(pushed, *first), 5.5);

    // Input: the show is the user's to end; here it is ended by hand, as the player would.
    monitor.input();
    ASSERT_EQ(runCommand("pkill -P " + std::to_string(watcher.pid())).status, 0);
    // The session manager's idle inhibitor holds the next show off.
    const uint cookie = manager.Inhibit("org.example.Video", 0, "playing", 8);
    pause(5s);
    EXPECT_EQ(saver.starts(), 1) << "the show started while inhibited";

    // --status, run while the watcher runs, lists the inhibitor. The stand-ins
    // answer it while the test waits.
    ChildProcess status(kIdleProgram, {"--status"}, environment, dir.file("status.out"));
    ASSERT_TRUE(waitUntil([&] { return !status.running(); }, 20s));
    const std::string report = readText(dir.file("status.out"));
    EXPECT_NE(report.find("org.gnome.Mutter.IdleMonitor"), std::string::npos) << report;
    EXPECT_NE(report.find("org.example.Video: playing"), std::string::npos) << report;
    EXPECT_NE(report.find("show starts:  held off by the inhibitors"), std::string::npos) << report;

    // An inhibitor of logging out only (flag 1) does not hold the show.
    const auto lifted = Clock::now();
    manager.Uninhibit(cookie);
    manager.Inhibit("org.example.Editor", 0, "unsaved", 1);
    const auto second = saver.waitForStart(2, 10s);
    ASSERT_TRUE(second);
    EXPECT_GE(secondsBetween(lifted, *second), 2.8);
    watcher.kill();
    QDBusConnection::disconnectFromBus("gnome-shell");
}

}  // namespace
}  // namespace glimmora::test

// glimmora-idle against the real KWin 5.27 (headless, run as an ordinary
// user, from a copy of its binary: the installed one carries a file
// capability that exec refuses in a container). KWin owns
// org.freedesktop.ScreenSaver and passes each Inhibit on to Plasma's policy
// agent, for which the watcher stands in where Plasma's power management does
// not run: an inhibitor held through KWin's service, or through
// org.freedesktop.PowerManagement.Inhibit, holds the show off; released, it
// lets the show start one delay later.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

#include "tests/idle/idle_test_support.h"
#include "tests/support/run_command.h"
#include "tests/support/shared_session_bus.h"

namespace glimmora::test {
namespace {

constexpr const char* kKWin = "/usr/bin/kwin_wayland";
constexpr const char* kUser = "glimmora-idle";
constexpr const char* kPolicyAgent = "org.kde.Solid.PowerManagement.PolicyAgent";

TEST(IdleOnKWin, InhibitorsHeldThroughKWinsScreenSaverHoldTheShowOff) {
    if (access(kKWin, X_OK) != 0) GTEST_SKIP() << "KWin is not installed";
    if (geteuid() != 0) GTEST_SKIP() << "the test runs KWin as an ordinary user: needs root";
    if (runCommand(std::string("id -u ") + kUser).status != 0 &&
        runCommand(std::string("useradd --create-home ") + kUser).status != 0)
        GTEST_SKIP() << "cannot make an ordinary user for KWin";
    ensureCoreApplication();
    const SharedFolder shared("glimmora-idle-kwin");
    ASSERT_FALSE(shared.path.empty());
    const std::string kwinRuntime = shared.path + "/kwin-runtime";
    const std::string kwin = shared.path + "/kwin_wayland";
    ASSERT_EQ(runCommand("mkdir -m 700 " + kwinRuntime + " && chown " + kUser + " " + kwinRuntime +
                         " && cp " + kKWin + " " + kwin + " && chmod 755 " + kwin)
                  .status,
              0);

    // One bus for the test (root) and KWin (its user).
    const SharedSessionBus bus(shared.path);
    ASSERT_TRUE(bus.ready());
    const std::string address = bus.address();
    TempDir dir;

    ChildProcess compositor(
        "/usr/sbin/runuser",
        {"-u", kUser, "--", "env", "-i", "PATH=/usr/bin:/bin", "HOME=" + kwinRuntime,
         "XDG_RUNTIME_DIR=" + kwinRuntime, "DBUS_SESSION_BUS_ADDRESS=" + address, kwin, "--virtual",
         "--width", "640", "--height", "480", "--socket", "glimmora-kwin"},
        {}, dir.file("kwin.out"), dir.file("kwin.err"));
    QDBusConnection test = QDBusConnection::connectToBus(QString::fromStdString(address), "test");
    ASSERT_TRUE(test.isConnected());
    ASSERT_TRUE(waitUntil(
        [&] {
            return test.interface()->isServiceRegistered("org.freedesktop.ScreenSaver").value() &&
                   std::filesystem::exists(kwinRuntime + "/glimmora-kwin");
        },
        30s))
        << readText(dir.file("kwin.err"));

    std::filesystem::create_directory(dir.file("runtime"));
    chmod(dir.file("runtime").c_str(), 0700);
    const FakeSaver saver(dir.path(), 1);
    ChildProcess watcher(kIdleProgram, {"--saver", saver.path(), "--after", "3s"},
                         {{"WAYLAND_DISPLAY", kwinRuntime + "/glimmora-kwin"},
                          {"DBUS_SESSION_BUS_ADDRESS", address},
                          {"XDG_RUNTIME_DIR", dir.file("runtime")},
                          {"XDG_CONFIG_HOME", dir.file("config")},
                          {"XDG_CURRENT_DESKTOP", "KDE"},
                          {"KDE_FULL_SESSION", ""},
                          {"DISPLAY", ""}},
                         dir.file("watcher.out"), dir.file("watcher.err"));
    ASSERT_TRUE(waitUntil([&] { return !readText(dir.file("watcher.out")).empty(); }, 10s))
        << readText(dir.file("watcher.err"));
    EXPECT_NE(readText(dir.file("watcher.out")).find("ext_idle_notifier_v1"), std::string::npos)
        << readText(dir.file("watcher.out"));
    ASSERT_TRUE(test.interface()->isServiceRegistered(kPolicyAgent).value());

    // A video player inhibits through KWin's own service.
    QDBusConnection player =
        QDBusConnection::connectToBus(QString::fromStdString(address), "player");
    QDBusInterface kwinScreenSaver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                   "org.freedesktop.ScreenSaver", player);
    const QDBusReply<uint> cookie =
        kwinScreenSaver.call("Inhibit", "test-player", "playing a video");
    ASSERT_TRUE(cookie.isValid()) << cookie.error().message().toStdString();
    pause(3s + 3s);
    EXPECT_EQ(saver.starts(), 0) << "the show started over the video";
    EXPECT_NE(
        readText(dir.file("runtime/glimmora-idle.state")).find("test-player: playing a video"),
        std::string::npos)
        << readText(dir.file("runtime/glimmora-idle.state"));

    const auto released = Clock::now();
    ASSERT_TRUE(QDBusReply<void>(kwinScreenSaver.call("UnInhibit", cookie.value())).isValid());
    const auto first = saver.waitForStart(1, 15s);
    ASSERT_TRUE(first) << readText(dir.file("watcher.err"));
    EXPECT_GE(secondsBetween(released, *first), 2.8);

    // org.freedesktop.PowerManagement.Inhibit holds it off as well, until its
    // client leaves the bus.
    pause(1500ms);  // the fake show has ended itself
    {
        QDBusConnection presenter =
            QDBusConnection::connectToBus(QString::fromStdString(address), "presenter");
        QDBusInterface power("org.freedesktop.PowerManagement.Inhibit",
                             "/org/freedesktop/PowerManagement/Inhibit",
                             "org.freedesktop.PowerManagement.Inhibit", presenter);
        const QDBusReply<uint> held = power.call("Inhibit", "test-presenter", "presenting");
        ASSERT_TRUE(held.isValid()) << held.error().message().toStdString();
        const QDBusReply<bool> has = power.call("HasInhibit");
        EXPECT_TRUE(has.isValid() && has.value());
        pause(3s + 2s);
        EXPECT_EQ(saver.starts(), 1) << "the show started during the presentation";
    }
    const auto left = Clock::now();
    QDBusConnection::disconnectFromBus("presenter");
    const auto second = saver.waitForStart(2, 15s);
    ASSERT_TRUE(second);
    EXPECT_GE(secondsBetween(left, *second), 2.8);
    QDBusConnection::disconnectFromBus("player");
    QDBusConnection::disconnectFromBus("test");
}

}  // namespace
}  // namespace glimmora::test

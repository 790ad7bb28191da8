// glimmora-idle on a private X server and a private session bus: the show
// starts after the idle delay, input pushes it back, the next idle period
// starts it again, and org.freedesktop.ScreenSaver inhibitors hold it off
// until they let go or leave the bus.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <sstream>

#include "tests/idle/idle_test_support.h"
#include "tests/idle/plasma_agent_stand_in.h"
#include "tests/idle/watcher_state.h"
#include "tests/support/run_command.h"
#include "tests/support/xvfb_server.h"

namespace glimmora::test {
namespace {

constexpr auto kDelay = 5s;

class IdleOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ensureCoreApplication();
        xvfb_ = std::make_unique<XvfbServer>("640x480x24");
        ASSERT_FALSE(xvfb_->display().empty());
        bus_ = std::make_unique<SessionBus>(dir_);
        ASSERT_FALSE(bus_->address().empty());
        std::filesystem::create_directory(dir_.file("runtime"));
        chmod(dir_.file("runtime").c_str(), 0700);
        environment_ = {{"DISPLAY", xvfb_->display()},
                        {"DBUS_SESSION_BUS_ADDRESS", bus_->address()},
                        {"XDG_RUNTIME_DIR", dir_.file("runtime")},
                        {"XDG_CONFIG_HOME", dir_.file("config")},
                        {"XDG_CURRENT_DESKTOP", ""},
                        {"WAYLAND_DISPLAY", ""},
                        {"QT_QPA_PLATFORM", "xcb"}};
    }

    std::unique_ptr<ChildProcess> startWatcher(const std::string& saver,
                                               const std::string& after = "5s") {
        auto watcher = std::make_unique<ChildProcess>(
            kIdleProgram, std::vector<std::string>{"--saver", saver, "--after", after},
            environment_, dir_.file("watcher.out"), dir_.file("watcher.err"));
        // Ready once it has said what it watches.
        EXPECT_TRUE(waitUntil([&] { return !readText(dir_.file("watcher.out")).empty(); }, 10s))
            << readText(dir_.file("watcher.err"));
        return watcher;
    }

    // Input the X server counts: a pointer move by xdotool.
    void input() {
        static int x = 10;
        x = x == 10 ? 20 : 10;
        ASSERT_EQ(runCommand("DISPLAY=" + xvfb_->display() + " xdotool mousemove " +
                             std::to_string(x) + " 10")
                      .status,
                  0);
    }

    CommandResult idleCommand(const std::string& arguments) {
        std::string command;
        for (const auto& [name, value] : environment_) command += name + "='" + value + "' ";
        return runCommand(command + kIdleProgram + " " + arguments);
    }

    // A client of the test's bus of its own, which leaves the bus when closed.
    QDBusConnection connectClient(const QString& name) {
        return QDBusConnection::connectToBus(QString::fromStdString(bus_->address()), name);
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<SessionBus> bus_;
    std::map<std::string, std::string> environment_;
};

// The show starts one delay after the last input: input at 3 s pushes the
// start from 5 s to 8 s. A show that ends by itself while nobody is there is
// started again one delay after its end; after input, one delay after it.
TEST_F(IdleOnX11, StartsTheShowAfterTheDelayAndInputPushesItBack) {
    const FakeSaver saver(dir_.path(), 2);
    input();
    const auto watcher = startWatcher(saver.path());
    const auto started = Clock::now();
    pause(3s);
    // Each time is taken just before the action it follows, so that a busy
    // machine can only make the measured wait longer.
    const auto pushed = Clock::now();
    input();
    const auto first = saver.waitForStart(1, 15s);
    ASSERT_TRUE(first) << readText(dir_.file("watcher.err"));
    EXPECT_GE(secondsBetween(pushed, *first), 4.8);
    EXPECT_LE(secondsBetween(pushed, *first), 7.5);
    EXPECT_GE(secondsBetween(started, *first), 7.8);
    EXPECT_NE(readText(saver.log()).find("start /s"), std::string::npos);

    // The fake show ends itself after 2 s; nobody touched anything.
    const auto second = saver.waitForStart(2, 15s);
    ASSERT_TRUE(second);
    EXPECT_GE(secondsBetween(*first, *second), 2.0 + 4.8);

    // Input during the gap after the second show pushes the third.
    pause(2500ms);  // the show has ended
    const auto afterInput = Clock::now();
    input();
    const auto third = saver.waitForStart(3, 15s);
    ASSERT_TRUE(third);
    EXPECT_GE(secondsBetween(afterInput, *third), 4.8);
    EXPECT_TRUE(watcher->running());
}

// An inhibitor holds the show off past the delay (another program cannot
// lift it with its cookie); once it is lifted the delay counts again and the
// show starts. An inhibitor whose client leaves the bus
// without UnInhibit is dropped the same way. GetActive follows the show.
TEST_F(IdleOnX11, InhibitorsHoldTheShowOffUntilTheyLetGoOrLeaveTheBus) {
    const FakeSaver saver(dir_.path(), 600);
    input();
    const auto watcher = startWatcher(saver.path());

    QDBusConnection player = connectClient("player");
    ASSERT_TRUE(player.isConnected());
    QDBusInterface screenSaver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                               "org.freedesktop.ScreenSaver", player);
    const QDBusReply<uint> cookie = screenSaver.call("Inhibit", "test-player", "playing a video");
    ASSERT_TRUE(cookie.isValid()) << cookie.error().message().toStdString();
    EXPECT_NE(idleCommand("--status").out.find("test-player: playing a video"), std::string::npos)
        << idleCommand("--status").out;
    // Another program cannot lift it with the same cookie.
    {
        QDBusConnection stranger = connectClient("stranger");
        QDBusInterface viaStranger("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                   "org.freedesktop.ScreenSaver", stranger);
        ASSERT_TRUE(QDBusReply<void>(viaStranger.call("UnInhibit", cookie.value())).isValid());
    }
    QDBusConnection::disconnectFromBus("stranger");
    pause(kDelay + 3s);
    EXPECT_EQ(saver.starts(), 0) << "the show started while inhibited";

    const auto unInhibited = Clock::now();
    QDBusReply<void> lifted = screenSaver.call("UnInhibit", cookie.value());
    ASSERT_TRUE(lifted.isValid());
    const auto first = saver.waitForStart(1, 15s);
    ASSERT_TRUE(first);
    EXPECT_GE(secondsBetween(unInhibited, *first), 4.8);
    const QDBusReply<bool> active = screenSaver.call("GetActive");
    EXPECT_TRUE(active.isValid() && active.value());

    // SimulateUserActivity (here on the other object path) ends the show as input would.
    QDBusInterface shortPath("org.freedesktop.ScreenSaver", "/ScreenSaver",
                             "org.freedesktop.ScreenSaver", player);
    ASSERT_TRUE(QDBusReply<void>(shortPath.call("SimulateUserActivity")).isValid());
    EXPECT_TRUE(waitUntil(
        [&] {
            const QDBusReply<bool> now = screenSaver.call("GetActive");
            return now.isValid() && !now.value();
        },
        5s));

    // A second client inhibits, then leaves the bus without a word.
    // (The connection closes once no object of the test refers to it.)
    input();
    {
        QDBusConnection browser = connectClient("browser");
        QDBusInterface viaBrowser("org.freedesktop.ScreenSaver", "/ScreenSaver",
                                  "org.freedesktop.ScreenSaver", browser);
        ASSERT_TRUE(
            QDBusReply<uint>(viaBrowser.call("Inhibit", "test-browser", "full screen")).isValid());
        pause(kDelay + 3s);
        EXPECT_EQ(saver.starts(), 1) << "the show started while inhibited";
    }
    const auto left = Clock::now();
    QDBusConnection::disconnectFromBus("browser");
    const auto second = saver.waitForStart(2, 15s);
    ASSERT_TRUE(second);
    EXPECT_GE(secondsBetween(left, *second), 4.8);
    QDBusConnection::disconnectFromBus("player");
}

// Plasma: KWin owns org.freedesktop.ScreenSaver (here a name the test holds)
// and Plasma's power management keeps the inhibitors. An inhibition of the
// screen's settings (what KWin's Inhibit becomes) or of the session holds the
// show off; one of the power profile alone does not. The watcher hears of each
// change from the agent's signal.
TEST_F(IdleOnX11, PlasmasPowerManagementInhibitorsHoldTheShowOff) {
    const FakeSaver saver(dir_.path(), 1);
    QDBusConnection plasma = connectClient("plasma");
    ASSERT_TRUE(plasma.registerService("org.freedesktop.ScreenSaver"));
    PolicyAgentStandIn agent;
    ASSERT_TRUE(plasma.registerObject(
        "/org/kde/Solid/PowerManagement/PolicyAgent", &agent,
        QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals));
    ASSERT_TRUE(plasma.registerService("org.kde.Solid.PowerManagement.PolicyAgent"));
    agent.hold(4, "test-video");
    input();
    const auto watcher = startWatcher(saver.path(), "3s");
    EXPECT_NE(idleCommand("--status").out.find("test-video: testing"), std::string::npos)
        << idleCommand("--status").out;
    pause(3s + 3s);
    EXPECT_EQ(saver.starts(), 0) << "the show started over the video";

    const auto profileOnly = Clock::now();
    agent.hold(2, "test-profile");
    const auto first = saver.waitForStart(1, 15s);
    ASSERT_TRUE(first) << readText(dir_.file("watcher.err"));
    EXPECT_GE(secondsBetween(profileOnly, *first), 2.8);

    pause(1500ms);  // the fake show has ended itself
    agent.hold(1, "test-presenter");
    pause(3s + 2s);
    EXPECT_EQ(saver.starts(), 1) << "the show started during the presentation";
    const auto released = Clock::now();
    agent.releaseAll();
    const auto second = saver.waitForStart(2, 15s);
    ASSERT_TRUE(second);
    EXPECT_GE(secondsBetween(released, *second), 2.8);
    plasma.unregisterObject("/org/kde/Solid/PowerManagement/PolicyAgent");
    QDBusConnection::disconnectFromBus("plasma");
}

// The real player, given a file whose package it plays (not executable, so
// the watcher runs `glimmora --package FILE /s`): its show starts when idle, a
// key ends it, and the next idle period starts it again.
TEST_F(IdleOnX11, TheRealPlayersShowEndsOnInputAndStartsAgain) {
    const std::string player = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
    writeText(dir_.file("show.toml"),
              "SaverName = \"Idle Test\"\nSeconds = 30\n[[item]]\nfile = \"" +
                  std::string(GLIMMORA_SOURCE_DIR) + "/demo/pictures/dusk.jpg\"\n");
    const std::string saver = dir_.file("show.pkg");
    const auto built = runCommand(std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack build " +
                                  dir_.file("show.toml") + " -o " + saver + " --engine " + player);
    ASSERT_EQ(built.status, 0) << built.err;
    chmod(saver.c_str(), 0644);
    input();
    const auto watcher = startWatcher(saver, "3s");
    const auto showPid = [&] {
        const std::string pids = runCommand("pgrep -P " + std::to_string(watcher->pid())).out;
        return pids.substr(0, pids.find('\n'));
    };
    const auto commandLine = [&](const std::string& pid) {
        std::string text = readText("/proc/" + pid + "/cmdline");
        std::replace(text.begin(), text.end(), '\0', ' ');
        return text;
    };
    ASSERT_TRUE(waitUntil([&] { return !showPid().empty(); }, 15s));
    const std::string first = showPid();
    EXPECT_EQ(commandLine(first), player + " --package " + saver + " /s ");
    pause(3s);  // the show is up and reads input
    ASSERT_EQ(runCommand("DISPLAY=" + xvfb_->display() + " xdotool key Escape").status, 0);
    ASSERT_TRUE(waitUntil([&] { return showPid().empty(); }, 15s))
        << "the show did not end" << readText(dir_.file("watcher.err"));
    ASSERT_TRUE(waitUntil([&] { return !showPid().empty(); }, 15s))
        << "no show after the next idle";
    EXPECT_NE(showPid(), first);
}

// A saver with an exit banner (the demo's): input ends its show and the
// banner stays up for whoever came back, but the show counts as over: the
// next idle period starts the next show, which ends the last one's banner.
// No banner holds the next show back, and none waits for a click forever.
TEST_F(IdleOnX11, AnExitBannerNeverHoldsTheNextShowBack) {
    const std::string player = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
    writeText(dir_.file("show.toml"), bannerSaverManifest("Idle Banner"));
    const std::string saver = dir_.file("show.pkg");
    const auto built = runCommand(std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack build " +
                                  dir_.file("show.toml") + " -o " + saver + " --engine " + player);
    ASSERT_EQ(built.status, 0) << built.err;
    input();
    const auto watcher = startWatcher(saver, "3s");
    const std::string runtime = dir_.file("runtime");
    std::string first;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto state = watcherState(runtime);
            first = state.count("show-pid") ? state.at("show-pid") : "";
            return state.count("state") && state.at("state") == "showing" && !first.empty();
        },
        15s))
        << readText(dir_.file("watcher.err"));
    // The show's window is up; Escape ends the show.
    ASSERT_TRUE(waitUntil(
        [&] {
            return runCommand("DISPLAY=" + xvfb_->display() +
                              " xdotool search --onlyvisible --name '^Idle Banner$'")
                       .status == 0;
        },
        20s));
    pause(1s);
    const auto ended = Clock::now();
    ASSERT_EQ(runCommand("DISPLAY=" + xvfb_->display() + " xdotool key Escape").status, 0);

    // The show is over while its process lives on with the banner.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto state = watcherState(runtime);
            return state.count("banner-pid") && state.at("banner-pid") == first;
        },
        20s))
        << readText(dir_.file("watcher.err"));
    EXPECT_TRUE(processExists(first)) << readText(dir_.file("watcher.err"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return runCommand("DISPLAY=" + xvfb_->display() +
                              " xdotool search --onlyvisible --name '^Exit Banner$'")
                       .status == 0;
        },
        10s))
        << "no exit banner on screen";

    // One delay later the next show starts, and the banner's process ends.
    std::string second;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto state = watcherState(runtime);
            second = state.count("show-pid") ? state.at("show-pid") : "";
            return !second.empty() && second != first;
        },
        15s))
        << "no show after the next idle: " << readText(dir_.file("watcher.err"));
    EXPECT_GE(secondsBetween(ended, Clock::now()), 2.8);
    EXPECT_TRUE(waitUntil([&] { return !processExists(first); }, 10s))
        << "the first show's process outlived the next show's start";
    EXPECT_TRUE(processExists(second)) << readText(dir_.file("watcher.err"));
}

// --enable writes both files and starts a watcher that --status reports;
// --disable removes them and stops it.
TEST_F(IdleOnX11, EnableWritesTheFilesAndStartsTheWatcherDisableUndoesIt) {
    const FakeSaver saver(dir_.path(), 600);
    const auto enabled = idleCommand("--enable " + saver.path() + " --after 2m");
    ASSERT_EQ(enabled.status, 0) << enabled.err;
    const std::string entry = readText(dir_.file("config/autostart/glimmora-idle.desktop"));
    EXPECT_NE(entry.find("Exec=" + kIdleProgram + " --autostart\n"), std::string::npos) << entry;
    const std::string settings = readText(dir_.file("config/Glimmora/idle.conf"));
    EXPECT_NE(settings.find("Saver=" + saver.path() + "\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("AfterSeconds=120\n"), std::string::npos) << settings;

    const auto status = idleCommand("--status");
    EXPECT_EQ(status.status, 0);
    EXPECT_NE(status.out.find("X11"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("IDLETIME"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("watcher:      running (pid"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("after 2 min"), std::string::npos) << status.out;
    const std::string pid = readText(dir_.file("runtime/glimmora-idle.lock"));
    ASSERT_FALSE(pid.empty());
    EXPECT_EQ(access(("/proc/" + pid.substr(0, pid.find('\n'))).c_str(), F_OK), 0);

    // A second watcher for the same user refuses to run beside it.
    const auto second = idleCommand("--saver " + saver.path());
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another watcher runs already"), std::string::npos) << second.err;

    const auto disabled = idleCommand("--disable");
    EXPECT_EQ(disabled.status, 0) << disabled.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("config/autostart/glimmora-idle.desktop")));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("config/Glimmora/idle.conf")));
    EXPECT_TRUE(waitUntil(
        [&] { return access(("/proc/" + pid.substr(0, pid.find('\n'))).c_str(), F_OK) != 0; }, 5s));
    EXPECT_NE(idleCommand("--status").out.find("watcher:      not running"), std::string::npos);
}

// Bad command lines end with status 2 and a message; a missing saver with 1.
TEST_F(IdleOnX11, RefusesBadCommandLinesAndMissingSavers) {
    const auto bad = idleCommand("--saver");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--saver needs FILE"), std::string::npos) << bad.err;
    EXPECT_EQ(idleCommand("--after 5q --saver x").status, 2);
    const auto missing = idleCommand("--saver " + dir_.file("no-such-saver"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not a file"), std::string::npos) << missing.err;
    const auto help = idleCommand("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--enable FILE"), std::string::npos);
}

}  // namespace
}  // namespace glimmora::test

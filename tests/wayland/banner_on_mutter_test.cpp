// The exit banner under GNOME's compositor on Wayland (mutter, headless, run
// as an ordinary user on a bus the test shares): a window cannot place itself
// there, and mutter centres the banner on its output, as its placement log
// says, instead of putting it at the output's top-left.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/idle/watcher_state.h"
#include "tests/support/child_process.h"
#include "tests/support/run_command.h"
#include "tests/support/shared_session_bus.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;

// Runs the player as the only client of a private headless mutter and judges the banner's place
// from mutter's own log, not from a screenshot. The order of the setup matters: the session bus
// comes first, then mutter on it, then a remote-desktop keyboard, then the player. Keys travel as
// D-Bus calls to mutter, which passes them to the focused window. The results come back through
// mutter's stderr file, which the test polls for the lines about each window.
constexpr const char* kMutter = "/usr/bin/mutter";
constexpr const char* kUser = "glimmora-idle";
const std::string kBinaries = GLIMMORA_BINARY_DIR;

// A file that is not there yet reads as an empty string, so a poll of a log simply finds nothing
// and tries again.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// QCoreApplication keeps references to argc and argv, so both must outlive it and are static. An
// application made earlier is left in place.
void ensureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_wayland";
    static char* argv[] = {name, nullptr};
    // Kept for the program's life (the bus connections belong to it).
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

TEST(SaverOnMutter, ExitBannerIsCentredOnItsOutput) {
#if !GLIMMORA_COMPOSITOR_CENTRING
    // The skip returns from the test body here; the rest is still compiled but does not run.
    GTEST_SKIP() << "built without Qt's platform headers (qt6-base-private-dev): the banner "
                    "cannot ask mutter to centre it";
#endif
    if (access(kMutter, X_OK) != 0) GTEST_SKIP() << "mutter is not installed";
    if (geteuid() != 0) GTEST_SKIP() << "the test runs mutter as an ordinary user: needs root";
    // useradd runs only when id does not find the user. The account stays after the test, so a
    // later run finds it.
    if (runCommand(std::string("id -u ") + kUser).status != 0 &&
        runCommand(std::string("useradd --create-home ") + kUser).status != 0)
        GTEST_SKIP() << "cannot make an ordinary user for mutter";
    ensureCoreApplication();
    const SharedFolder shared("glimmora-mutter");
    ASSERT_FALSE(shared.path.empty());
    const std::string mutterRuntime = shared.path + "/runtime";
    // The folder has to belong to the user mutter runs as, since mutter creates its Wayland socket
    // in it.
    ASSERT_EQ(
        runCommand("mkdir -m 700 " + mutterRuntime + " && chown " + kUser + " " + mutterRuntime)
            .status,
        0);
    const SharedSessionBus bus(shared.path);
    ASSERT_TRUE(bus.ready());
    TempDir dir;
    // mutter says where it places each window with these.
    ChildProcess mutter(
        "/usr/sbin/runuser",
        {"-u", kUser, "--", "env", "-i", "PATH=/usr/bin:/bin", "HOME=" + mutterRuntime,
         "XDG_RUNTIME_DIR=" + mutterRuntime, "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
         "MUTTER_DEBUG=placement", "MUTTER_VERBOSE=1", kMutter, "--headless", "--virtual-monitor",
         "1280x720", "--wayland", "--no-x11", "--wayland-display", "glimmora-mutter"},
        {}, dir.file("mutter.out"), dir.file("mutter.err"));
    // The last part must equal the --wayland-display argument above. The full path lets the player
    // connect although its own XDG_RUNTIME_DIR is another folder.
    const std::string socket = mutterRuntime + "/glimmora-mutter";
    QDBusConnection test =
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "test");
    ASSERT_TRUE(waitUntil(
        [&] {
            // The player needs the socket and the keyboard needs the bus name; one can appear
            // before the other, so both are awaited.
            return std::filesystem::exists(socket) &&
                   test.interface()->isServiceRegistered("org.gnome.Mutter.RemoteDesktop").value();
        },
        30s))
        << fileText(dir.file("mutter.err"));

    // A keyboard of the compositor's remote desktop, there before the show.
    const auto call = [&](const QString& path, const QString& interface, const QString& method,
                          const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall("org.gnome.Mutter.RemoteDesktop",
                                                              path, interface, method);
        message.setArguments(arguments);
        // Blocks until the reply. A failure comes back as a message of another type than
        // ReplyMessage, which the callers check.
        return test.call(message);
    };
    const QDBusMessage session = call("/org/gnome/Mutter/RemoteDesktop",
                                      "org.gnome.Mutter.RemoteDesktop", "CreateSession", {});
    ASSERT_EQ(session.type(), QDBusMessage::ReplyMessage) << session.errorMessage().toStdString();
    const QString sessionPath = session.arguments().value(0).value<QDBusObjectPath>().path();
    const auto input = [&](const QString& method, const QVariantList& arguments) {
        return call(sessionPath, "org.gnome.Mutter.RemoteDesktop.Session", method, arguments)
                   .type() == QDBusMessage::ReplyMessage;
    };
    ASSERT_TRUE(input("Start", {}));
    // mutter makes the keyboard at its first key, which no window gets.
    constexpr uint kShift = 0xffe1;
    // A press and its release, so that Shift is not still held when Escape is sent. The uint and
    // the bool become the D-Bus types u and b of the method's arguments.
    for (bool pressed : {true, false})
        ASSERT_TRUE(input("NotifyKeyboardKeysym", {kShift, pressed}));

    // The unnamed stream closes at the end of this statement, so the manifest is complete on disk
    // before glimmora-pack reads it.
    std::ofstream(dir.file("show.toml")) << bannerSaverManifest("Mutter Banner");
    const std::string saver = dir.file("saver");
    const auto built = runCommand(kBinaries + "/glimmora-pack build " + dir.file("show.toml") +
                                  " -o " + saver + " --engine " + kBinaries + "/glimmora");
    ASSERT_EQ(built.status, 0) << built.err;
    std::filesystem::create_directory(dir.file("runtime"));
    // create_directory leaves the mode to the umask; a runtime folder must be open to its owner
    // alone.
    chmod(dir.file("runtime").c_str(), 0700);
    ChildProcess player(saver, {"/s"},
                        {{"WAYLAND_DISPLAY", socket},
                         {"QT_QPA_PLATFORM", "wayland"},
                         {"XDG_SESSION_TYPE", "wayland"},
                         {"XDG_CURRENT_DESKTOP", "GNOME"},
                         {"DISPLAY", ""},
                         {"XDG_RUNTIME_DIR", dir.file("runtime")},
                         {"XDG_CONFIG_HOME", dir.file("config")},
                         {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                         {"NO_AT_BRIDGE", "1"}},
                        dir.file("player.out"), dir.file("player.err"));
    // The show's window is up and has the keyboard.
    ASSERT_TRUE(waitUntil(
        [&] {
            // mutter numbers windows from W0 in the order they come: the show on the single
            // monitor is W0 and the banner W1. Another window before the banner would shift the
            // numbers looked for here and below.
            return fileText(dir.file("mutter.err")).find("Showing window W0") != std::string::npos;
        },
        30s))
        << fileText(dir.file("player.err"));
    // The log line tells that the window is shown, not that it has focus; an Escape sent too early
    // could miss it.
    std::this_thread::sleep_for(2s);
    constexpr uint kEscape = 0xff1b;
    for (bool pressed : {true, false})
        ASSERT_TRUE(input("NotifyKeyboardKeysym", {kEscape, pressed}));

    // A failed expectation does not leave the test, so the check of the player and the session's
    // Stop still follow.
    EXPECT_TRUE(waitUntil(
        [&] {
            return fileText(dir.file("mutter.err")).find("Centered window W1 on monitor") !=
                   std::string::npos;
        },
        20s))
        << "the banner was not centred:\n"
        << fileText(dir.file("mutter.err")) << fileText(dir.file("player.err"));
    EXPECT_TRUE(player.running()) << "the banner is gone";
    // The reply is not checked. Afterwards the locals go in reverse order, the player before
    // mutter and mutter before the bus.
    input("Stop", {});
}

}  // namespace
}  // namespace glimmora::test

// The theme entry that mate-screensaver and xfce4-screensaver list
// (data/screensavers/glimmora.desktop): a valid desktop entry whose command
// runs the demo saver as a display mode, and the real mate-screensaver daemon
// on a private X server and session bus starting it in its window and ending
// it again. The daemon reads its settings from a private keyfile and finds
// the entry in a private data folder. It runs only programs that lie in its
// folders of display modes (XScreenSaver's among them), as the installed demo
// does through a link: the test links its saver there for the time of the
// test, and the entry's command names that link.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd.h"

namespace glimmora::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kEntry = std::string(GLIMMORA_SOURCE_DIR) + "/data/screensavers/glimmora.desktop";
const std::string kModeFolder = "/usr/libexec/xscreensaver";
const std::string kInstalledDemo = kModeFolder + "/glimmora-demo";
const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";
constexpr uint32_t kItemColour = 0x2090D0;

std::string readText(const std::string& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The value of key in the entry's [Desktop Entry] group.
std::string entryValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    return {};
}

bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

TEST(ThemeEntry, IsValidAndRunsTheDemoSaverAsADisplayMode) {
    const std::string entry = readText(kEntry);
    ASSERT_FALSE(entry.empty()) << kEntry;
    if (access("/usr/bin/desktop-file-validate", X_OK) == 0) {
        const CommandResult checked = runCommand("desktop-file-validate '" + kEntry + "'");
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        // Hints (a category of no main menu: wanted here) are no fault.
        for (const char* fault : {"error:", "warning:"})
            EXPECT_EQ(checked.out.find(fault), std::string::npos) << checked.out;
    }
    // The daemons hand their window over in XSCREENSAVER_WINDOW, which --root follows.
    EXPECT_EQ(entryValue(entry, "Exec"), kInstalledDemo + " --root");
    EXPECT_EQ(entryValue(entry, "TryExec"), kInstalledDemo);
    EXPECT_EQ(entryValue(entry, "Categories"), "Screensaver;");
    EXPECT_EQ(entryValue(entry, "OnlyShowIn"), "MATE;XFCE;");
}

class MateScreensaverOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access("/usr/bin/mate-screensaver", X_OK) != 0 ||
            access("/usr/bin/dbus-daemon", X_OK) != 0)
            GTEST_SKIP() << "mate-screensaver or dbus-daemon is not installed";
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb_ = std::make_unique<XvfbServer>("640x480x24");
        ASSERT_FALSE(xvfb_->display().empty());
        for (const char* folder : {"runtime", "config", "data", "data/applications",
                                   "data/applications/screensavers", "show"})
            std::filesystem::create_directory(dir_.file(folder));
        chmod(dir_.file("runtime").c_str(), 0700);
        const std::string bus = "unix:path=" + dir_.file("bus");
        environment_ = {
            {"DISPLAY", xvfb_->display()},
            {"WAYLAND_DISPLAY", ""},
            {"QT_QPA_PLATFORM", ""},
            {"XDG_RUNTIME_DIR", dir_.file("runtime")},
            {"XDG_CONFIG_HOME", dir_.file("config")},
            {"XDG_DATA_DIRS", dir_.file("data") + ":/usr/share"},
            {"XDG_CURRENT_DESKTOP", "MATE"},
            {"GSETTINGS_BACKEND", "keyfile"},
            {"DBUS_SESSION_BUS_ADDRESS", bus},
            {"NO_AT_BRIDGE", "1"},
            {"GTK_A11Y", "none"},
        };
        bus_ = std::make_unique<ChildProcess>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--address=" + bus}, environment_);
        ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(dir_.file("bus")); }, 10s));
    }

    // Runs a command line with the test's environment.
    CommandResult run(const std::string& command) const {
        std::string prefix;
        for (const auto& [name, value] : environment_) prefix += name + "='" + value + "' ";
        return runCommand("env " + prefix + command);
    }

    RgbPicture screenshot() const {
        const std::string file = dir_.file("screen.xwd");
        runCommand("xwd -display " + xvfb_->display() + " -root -silent -out " + file);
        return parseXwd(readBytes(file));
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::map<std::string, std::string> environment_;
    std::unique_ptr<ChildProcess> bus_;
};

// The daemon lists the entry as a theme, runs its command in its own window
// when it activates and ends it when it deactivates.
TEST_F(MateScreensaverOnXvfb, StartsTheEntrysShowInItsWindowAndEndsIt) {
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(kItemColour));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_.file("show/item.png"))));
    writeText(dir_.file("show/show.toml"),
              "SaverName = \"Mate Show\"\nStretch = 1\nSeconds = 30\nBackColor1 = 0\n"
              "BackColor2 = 0\n[[item]]\nfile = \"item.png\"\n");
    const std::string saver = dir_.file("saver");
    ASSERT_EQ(runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " + saver +
                         " --engine " + kPlayer)
                  .status,
              0);
    // This test's saver among the display modes, for the time of the test.
    const std::string link = kModeFolder + "/glimmora-test-" + std::to_string(getpid());
    if (symlink(saver.c_str(), link.c_str()) != 0)
        GTEST_SKIP() << "cannot link the saver into " << kModeFolder << " (not root?)";
    struct RemoveLink {
        std::string path;
        ~RemoveLink() { unlink(path.c_str()); }
    } removeLink{link};
    // The installed entry, its command naming that link.
    std::string entry = readText(kEntry);
    for (size_t at = entry.find(kInstalledDemo); at != std::string::npos;
         at = entry.find(kInstalledDemo, at + link.size()))
        entry.replace(at, kInstalledDemo.size(), link);
    writeText(dir_.file("data/applications/screensavers/glimmora.desktop"), entry);

    for (const char* setting :
         {"mode single", "themes \"['screensavers-glimmora']\"", "lock-enabled false"})
        ASSERT_EQ(run(std::string("gsettings set org.mate.screensaver ") + setting).status, 0)
            << setting;
    ChildProcess daemon("/usr/bin/mate-screensaver", {"--no-daemon", "--debug"}, environment_,
                        dir_.file("daemon.out"), dir_.file("daemon.err"));
    ASSERT_TRUE(waitUntil([&] { return run("mate-screensaver-command --query").status == 0; }, 20s))
        << readText(dir_.file("daemon.err"));

    ASSERT_EQ(run("mate-screensaver-command --activate").status, 0);
    const auto showing = [&] {
        const RgbPicture screen = screenshot();
        if (screen.empty()) return false;
        for (int y : {5, 240, 474})
            for (int x : {5, 320, 634})
                if (!near(screen.at(x, y), kItemColour)) return false;
        return true;
    };
    EXPECT_TRUE(waitUntil(showing, 30s)) << readText(dir_.file("daemon.err"));
    const std::string pid = [&] {
        std::string out = runCommand("pgrep -f '^" + link + " --root'").out;
        return out.substr(0, out.find('\n'));
    }();
    ASSERT_FALSE(pid.empty()) << "the entry's command is not running";
    // The daemon hands its window over in XSCREENSAVER_WINDOW.
    EXPECT_NE(readText("/proc/" + pid + "/environ").find("XSCREENSAVER_WINDOW="),
              std::string::npos);

    ASSERT_EQ(run("mate-screensaver-command --deactivate").status, 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            return access(("/proc/" + pid).c_str(), F_OK) != 0 ||
                   readText("/proc/" + pid + "/stat").find(") Z") != std::string::npos;
        },
        10s))
        << "the show outlived the daemon's window";
}

}  // namespace
}  // namespace glimmora::test

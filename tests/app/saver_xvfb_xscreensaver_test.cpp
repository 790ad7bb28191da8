// The player as XScreenSaver's display mode, under the real daemon on a
// private X server.

#include "tests/app/saver_xvfb_fixture.h"

namespace glimmora::test {
namespace {

// --- XScreenSaver's display mode --------------------------------------------------

// The real daemon on this test's display, run as an ordinary user (it starts
// no display mode as root) with a home of its own whose settings name our
// saver as the only mode. Activation shows the show in the daemon's window;
// deactivation ends our process at once, leaving nothing in its temporary folder.
TEST_F(SaverOnXvfb, XScreenSaverRunsTheShowAsItsDisplayMode) {
    if (access("/usr/bin/xscreensaver", X_OK) != 0) GTEST_SKIP() << "xscreensaver is not installed";
    const std::string user = "glimmora-xss";
    if (runCommand("id -u " + user).status != 0 &&
        runCommand("useradd --create-home " + user).status != 0)
        GTEST_SKIP() << "cannot make an ordinary user for the daemon (not root?)";
    const std::string uid = [&] {
        std::string out = runCommand("id -u " + user).out;
        return out.substr(0, out.find('\n'));
    }();
    // A home the user owns, outside this test's private folder.
    std::string pattern = "/tmp/glimmora-xss-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string home = pattern;
    struct RemoveHome {
        std::string path;
        ~RemoveHome() { std::filesystem::remove_all(path); }
    } removeHome{home};

    const std::string saver = buildSaver("Seconds = 30\n" + exits(true, true, true, true));
    const std::string show = home + "/glimmora-show";
    std::filesystem::copy_file(saver, show);
    writeText(home + "/.xscreensaver",
              "mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\n"
              "unfade: False\ntimeout: 0:30:00\nprograms: \"Glimmora\" " +
                  show + " --root \\n\n");
    std::filesystem::create_directory(home + "/runtime");
    ASSERT_EQ(runCommand("chown -R " + user + " " + home + " && chmod 755 " + home + " " + show +
                         " && chmod 700 " + home + "/runtime")
                  .status,
              0);
    const std::string asUser = "runuser -u " + user + " -- env DISPLAY=" + xvfb_->display() +
                               " HOME=" + home + " XDG_RUNTIME_DIR=" + home + "/runtime ";
    ChildProcess daemon("/usr/sbin/runuser",
                        {"-u", user, "--", "env", "DISPLAY=" + xvfb_->display(), "HOME=" + home,
                         "XDG_RUNTIME_DIR=" + home + "/runtime", "xscreensaver", "--no-splash"},
                        environment_, dir_.file("daemon.out"), dir_.file("daemon.err"));
    ASSERT_TRUE(waitUntil(
        [&] { return runCommand(asUser + "xscreensaver-command -time").status == 0; }, kLong))
        << readText(dir_.file("daemon.err"));

    // What the show's first picture is, composed without a display.
    const auto composed =
        runCommand(std::string(GLIMMORA_BINARY_DIR) + "/glimmora-render compose " + saver +
                   " --item 0 --size 800x600 -o " + dir_.file("composed.png"));
    ASSERT_EQ(composed.status, 0) << composed.err;
    const QImage expected(QString::fromStdString(dir_.file("composed.png")));
    ASSERT_EQ(expected.size(), QSize(kScreenWidth, kScreenHeight));
    const auto matchesComposition = [&](const RgbPicture& screen) {
        if (screen.empty()) return false;
        for (int y = 5; y < kScreenHeight; y += 59)
            for (int x = 5; x < kScreenWidth; x += 71)
                if (!near(screen.at(x, y), expected.pixel(x, y) & 0xFFFFFF)) return false;
        return true;
    };

    ASSERT_EQ(runCommand(asUser + "xscreensaver-command -activate").status, 0);
    ASSERT_TRUE(waitUntil([&] { return matchesComposition(screenshot()); }, kLong))
        << readText(dir_.file("daemon.err"));
    // This run's show: earlier ones of the same user may still be ending.
    const std::string pid = [&] {
        std::string out = runCommand("pgrep -u " + user + " -f '^" + show + " '").out;
        return out.substr(0, out.find('\n'));
    }();
    ASSERT_FALSE(pid.empty());
    // Running until it has ended; a process that ended but waits for the
    // daemon to collect its status counts as ended.
    const auto running = [&] {
        const std::string stat = readText("/proc/" + pid + "/stat");
        const size_t state = stat.rfind(')');
        return state != std::string::npos && state + 2 < stat.size() && stat[state + 2] != 'Z';
    };
    ASSERT_TRUE(running());
    // Input belongs to the daemon: the show does not end by itself on a key.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(running());

    ASSERT_EQ(runCommand(asUser + "xscreensaver-command -deactivate").status, 0);
    const auto deactivated = SteadyClock::now();
    EXPECT_TRUE(waitUntil([&] { return !running(); }, kDeactivationLimit))
        << "the show outlived the daemon's window";
    std::cout << "ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() -
                                                                       deactivated)
                     .count()
              << " ms after deactivation\n";
    std::error_code error;
    std::vector<std::string> left;
    for (const auto& entry :
         std::filesystem::directory_iterator(home + "/runtime/glimmora-" + uid, error))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
}  // namespace glimmora::test

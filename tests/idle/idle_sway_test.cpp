// glimmora-idle on a headless sway, run as an ordinary user since sway refuses
// root: the watcher picks the idle protocol the compositor offers (sway 1.7,
// Debian 12's, has only KDE's org_kde_kwin_idle; sway 1.8 and later offer
// ext_idle_notifier_v1), and the show starts one delay after the last input,
// which a virtual keyboard pushes back.

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/idle/idle_test_support.h"
#include "tests/support/run_command.h"

namespace glimmora::test {
namespace {

constexpr const char* kUser = "glimmora-idle";

// A folder the test user owns, removed afterwards.
struct UserFolder {
    std::string path;
    explicit UserFolder(const std::string& user) {
        std::string pattern = "/tmp/glimmora-idle-sway-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
        if (!path.empty()) runCommand("chown " + user + " " + path + " && chmod 700 " + path);
    }
    ~UserFolder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

// The compositor's socket in the runtime folder, once it is there.
std::string waylandSocket(const std::string& runtime) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runtime, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("wayland-") && !name.ends_with(".lock") && entry.is_socket())
            return name;
    }
    return {};
}

TEST(IdleOnSway, StartsTheShowThroughTheCompositorsIdleProtocol) {
    if (access("/usr/bin/sway", X_OK) != 0 || access("/usr/bin/wtype", X_OK) != 0)
        GTEST_SKIP() << "sway or wtype is not installed";
    if (runCommand(std::string("id -u ") + kUser).status != 0 &&
        runCommand(std::string("useradd --create-home ") + kUser).status != 0)
        GTEST_SKIP() << "cannot make an ordinary user for sway (not root?)";
    ensureCoreApplication();
    const UserFolder home(kUser);
    ASSERT_FALSE(home.path.empty());
    const std::string runtime = home.path + "/runtime";
    writeText(home.path + "/sway.conf", "output HEADLESS-1 resolution 640x480\n");
    ASSERT_EQ(runCommand("mkdir -m 700 " + runtime + " && chown -R " + std::string(kUser) + " " +
                         home.path)
                  .status,
              0);
    const std::vector<std::string> asUser = {"-u",
                                             kUser,
                                             "--",
                                             "env",
                                             "-i",
                                             "PATH=/usr/bin:/bin",
                                             "HOME=" + home.path,
                                             "XDG_RUNTIME_DIR=" + runtime};
    auto withUser = [&](std::vector<std::string> command) {
        std::vector<std::string> arguments = asUser;
        arguments.insert(arguments.end(), command.begin(), command.end());
        return arguments;
    };
    TempDir dir;
    ChildProcess sway("/usr/sbin/runuser",
                      withUser({"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                "WLR_RENDERER=pixman", "sway", "-c", home.path + "/sway.conf"}),
                      {}, dir.file("sway.out"), dir.file("sway.err"));
    std::string socket;
    ASSERT_TRUE(waitUntil([&] { return !(socket = waylandSocket(runtime)).empty(); }, 20s))
        << readText(dir.file("sway.err"));

    // The fake saver lives where the user may run it and write its log, and
    // so does a copy of the watcher: the build folder may be closed to the
    // user (a checkout in root's home).
    const FakeSaver saver(home.path, 2);
    ASSERT_EQ(runCommand("chown " + std::string(kUser) + " " + saver.path()).status, 0);
    const std::string watcherProgram = home.path + "/glimmora-idle";
    ASSERT_EQ(runCommand("cp " + kIdleProgram + " " + watcherProgram + " && chown " +
                         std::string(kUser) + " " + watcherProgram)
                  .status,
              0);
    const auto typeWith = [&](const std::string& environment) {
        return runCommand("runuser -u " + std::string(kUser) +
                          " -- env -i XDG_RUNTIME_DIR=" + runtime + " WAYLAND_DISPLAY=" + socket +
                          " " + environment + " wtype -k Escape");
    };
    const auto type = [&] { return typeWith("").status; };
    // The first key also lists the compositor's globals (the client's protocol
    // log), and with them the protocol the watcher is to pick.
    const CommandResult listed = typeWith("WAYLAND_DEBUG=client");
    ASSERT_EQ(listed.status, 0) << listed.err;
    const bool offersExtIdle = listed.err.find("\"ext_idle_notifier_v1\"") != std::string::npos;
    ASSERT_TRUE(offersExtIdle || listed.err.find("\"org_kde_kwin_idle\"") != std::string::npos)
        << listed.err;
    const std::string picked = offersExtIdle ? "ext_idle_notifier_v1" : "org_kde_kwin_idle";
    const std::string passedOver = offersExtIdle ? "org_kde_kwin_idle" : "ext_idle_notifier_v1";
    ChildProcess watcher("/usr/sbin/runuser",
                         withUser({"WAYLAND_DISPLAY=" + socket, "XDG_CONFIG_HOME=" + home.path,
                                   "ASAN_OPTIONS=detect_leaks=0", watcherProgram, "--saver",
                                   saver.path(), "--after", "3s"}),
                         {}, dir.file("watcher.out"), dir.file("watcher.err"));
    ASSERT_TRUE(waitUntil([&] { return !readText(dir.file("watcher.out")).empty(); }, 10s))
        << readText(dir.file("watcher.err"));
    const std::string status = readText(dir.file("watcher.out"));
    EXPECT_NE(status.find(picked), std::string::npos) << status;
    EXPECT_EQ(status.find(passedOver), std::string::npos) << status;

    pause(2s);
    const auto typed = Clock::now();  // taken before the key: a busy machine only adds
    ASSERT_EQ(type(), 0);
    const auto first = saver.waitForStart(1, 10s);
    ASSERT_TRUE(first) << readText(dir.file("watcher.err"));
    EXPECT_GE(secondsBetween(typed, *first), 2.8);
    EXPECT_LE(secondsBetween(typed, *first), 6.5);

    // The show ended itself; a key, and the next idle period starts it again.
    pause(2500ms);
    const auto again = Clock::now();
    ASSERT_EQ(type(), 0);
    const auto second = saver.waitForStart(2, 10s);
    ASSERT_TRUE(second);
    EXPECT_GE(secondsBetween(again, *second), 2.8);
    watcher.kill();
}

}  // namespace
}  // namespace glimmora::test

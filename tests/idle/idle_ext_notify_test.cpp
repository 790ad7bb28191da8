// glimmora-idle on a compositor with the standard idle protocol
// (ext-idle-notify-v1), against the test's own minimal compositor: the watcher
// picks that protocol, asks for the delay as its timeout, starts the show at
// idled and again at the next idled after resumed.

#include <gtest/gtest.h>

#include "tests/idle/ext_idle_compositor.h"
#include "tests/idle/idle_test_support.h"

namespace glimmora::test {
namespace {

TEST(IdleOnExtIdleNotify, StartsTheShowAtEachIdledTheCompositorSends) {
    ensureCoreApplication();
    TempDir dir;
    std::filesystem::create_directory(dir.file("runtime"));
    chmod(dir.file("runtime").c_str(), 0700);
    ExtIdleCompositor compositor(dir.file("runtime"), "wayland-test");
    ASSERT_TRUE(compositor.ready());
    const FakeSaver saver(dir.path(), 1);
    ChildProcess watcher(kIdleProgram, {"--saver", saver.path(), "--after", "90s"},
                         {{"WAYLAND_DISPLAY", "wayland-test"},
                          {"XDG_RUNTIME_DIR", dir.file("runtime")},
                          {"DISPLAY", ""},
                          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.file("no-bus")},
                          {"XDG_CONFIG_HOME", dir.file("config")}},
                         dir.file("watcher.out"), dir.file("watcher.err"));
    ASSERT_TRUE(waitUntil([&] { return !readText(dir.file("watcher.out")).empty(); }, 10s))
        << readText(dir.file("watcher.err"));
    EXPECT_NE(readText(dir.file("watcher.out")).find("ext_idle_notifier_v1"), std::string::npos);
    ASSERT_TRUE(waitUntil([&] { return compositor.notifications().size() == 1; }, 5s));
    EXPECT_EQ(compositor.notifications()[0].timeout, 90000u);

    pause(500ms);
    EXPECT_EQ(saver.starts(), 0);
    compositor.sendIdled();
    ASSERT_TRUE(saver.waitForStart(1, 5s));
    // Input: resumed; the next idled starts the next show at once.
    pause(1500ms);  // the fake show has ended itself
    compositor.sendResumed();
    pause(500ms);
    EXPECT_EQ(saver.starts(), 1);
    compositor.sendIdled();
    ASSERT_TRUE(saver.waitForStart(2, 5s));
    watcher.kill();
}

}  // namespace
}  // namespace glimmora::test

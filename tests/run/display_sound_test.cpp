#include "run/display_sound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/support/temp_dir.h"

namespace glimmora::test {
namespace {

TEST(DisplaySound, OnlyAWindowCoveringTheFirstMonitorMayPlay) {
    const Rect monitor{0, 0, 1280, 720};
    struct Case {
        Rect window;
        bool plays;
    };
    const Case cases[] = {
        {{0, 0, 1280, 720}, true},      // the monitor's saver window
        {{0, 0, 2560, 720}, true},      // one window over both monitors
        {{0, 0, 200, 150}, false},      // a settings dialog's preview
        {{0, 0, 152, 112}, false},      // the smallest preview
        {{40, 30, 1320, 750}, false},   // shifted: a corner of the monitor is left out
        {{0, 0, 1279, 720}, false},     // one column short
        {{1280, 0, 2560, 720}, false},  // the second monitor's window
    };
    for (const Case& c : cases)
        EXPECT_EQ(coversFirstMonitor(c.window, monitor), c.plays)
            << c.window.left << "," << c.window.top << " " << c.window.width() << "x"
            << c.window.height();
    EXPECT_FALSE(coversFirstMonitor({0, 0, 1280, 720}, {}));
}

TEST(DisplaySound, OneLockNamePerDisplay) {
    struct Case {
        const char* display;
        const char* name;
    };
    const Case cases[] = {
        {":0", "sound-_0.lock"},
        {":0.1", "sound-_0.lock"},  // every screen of the display
        {":12.0", "sound-_12.lock"},
        {"localhost:10.0", "sound-localhost_10.lock"},
        {"../evil:1", "sound-.._evil_1.lock"},  // no '/' reaches the file name
        {"host.example.org:3", "sound-host.example.org_3.lock"},
    };
    for (const Case& c : cases) EXPECT_EQ(displaySoundLockName(c.display), c.name) << c.display;
}

TEST(DisplaySound, OneHolderPerDisplayUntilItEnds) {
    TempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    {
        auto first = std::make_unique<DisplaySoundLock>(":5.0");
        EXPECT_TRUE(first->held());
        EXPECT_FALSE(DisplaySoundLock(":5.1").held());  // the same display's other screen
        EXPECT_TRUE(DisplaySoundLock(":6").held());     // another display
        first.reset();
        EXPECT_TRUE(DisplaySoundLock(":5").held());
    }
    // Let go, the lock files are gone: a run leaves nothing in the private folder.
    const std::string privateFolder = dir.file("glimmora-" + std::to_string(getuid()));
    std::error_code error;
    for (std::filesystem::directory_iterator it(privateFolder, error), end; !error && it != end;
         it.increment(error))
        EXPECT_NE(it->path().extension(), ".lock") << it->path();
    EXPECT_FALSE(error) << privateFolder;
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace glimmora::test

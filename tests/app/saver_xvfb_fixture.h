#pragma once
// The real player on a private virtual X server: savers built with glimmora-pack
// from solid-colour pictures (so one screen pixel tells which item is up),
// driven with synthetic input (xdotool) and watched through screenshots (xwd).
// Each run has its own runtime and configuration folders and a stub `xdg-open`
// that writes the addresses it is asked to open into a log. The tests using
// this fixture are in tests/app/saver_xvfb_*_test.cpp, one file per subject.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/gif_writer.h"
#include "tests/support/media_files.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_cursor.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/xwd.h"

namespace glimmora::test {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

inline const std::string kPlayer = std::string(GLIMMORA_BINARY_DIR) + "/glimmora";
inline const std::string kPack = std::string(GLIMMORA_BINARY_DIR) + "/glimmora-pack";

inline constexpr int kScreenWidth = 800, kScreenHeight = 600;
// The items' colours (0xRRGGBB), far apart and far from grey, black and white.
inline constexpr uint32_t kItemColours[] = {0xD02020, 0x20B040, 0x2040D0};
inline constexpr uint32_t kBannerColour = 0xE0A000;
inline constexpr uint32_t kPreviewColour = 0x8020C0;
inline constexpr int kBannerWidth = 300, kBannerHeight = 200;
// The control strip: 193 x 41, centred, its lower edge 20 pixels above the bottom.
inline constexpr int kStripLeft = (kScreenWidth - 193) / 2, kStripTop = kScreenHeight - 41 - 20;
inline constexpr int kStripWidth = 193, kStripHeight = 41;
// Generous limits: the machine running the tests may be busy.
inline constexpr auto kLong = 30s;
// The daemon's deactivation ends the display mode within a second; a
// sanitizer build checks the whole heap at exit, which takes longer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr auto kDeactivationLimit = 5s;
#else
inline constexpr auto kDeactivationLimit = 1s;
#endif

inline const char* const kExitLink = "https://example.org/exit-link";
inline const char* const kBannerLink = "https://example.org/banner-link";

inline bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

inline void writeSolidPicture(const std::string& path, uint32_t rgb, int width, int height,
                              const char* format) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(rgb));
    ASSERT_TRUE(picture.save(QString::fromStdString(path), format)) << path;
}

inline void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::string readText(const std::string& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The four exit condition settings of a manifest, each set explicitly.
inline std::string exits(bool mouseMove, bool mouseButton, bool keyboard, bool escape) {
    const auto flag = [](bool on) { return on ? std::string("true\n") : std::string("false\n"); };
    return "ExitMouseMove = " + flag(mouseMove) + "ExitMouseButton = " + flag(mouseButton) +
           "ExitKeyboard = " + flag(keyboard) + "ExitESC = " + flag(escape);
}

// The item whose colour covers the screen (points over the whole screen, away
// from the control strip's place), -1 when no item fills it.
inline int itemOnScreen(const RgbPicture& screen) {
    if (screen.empty()) return -1;
    for (int item = 0; item < int(std::size(kItemColours)); ++item) {
        bool all = true;
        for (int y : {10, 150, 300, 450})
            for (int x : {10, 200, 400, 600, 790})
                all = all && near(screen.at(x, y), kItemColours[item]);
        if (all) return item;
    }
    return -1;
}

// One virtual screen, the folders of one run and the tools that look at it.
class SaverOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb_ = std::make_unique<XvfbServer>(
            std::vector<std::string>(
                size_t(screenCount_),
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"),
            serverArguments_);
        ASSERT_FALSE(xvfb_->display().empty()) << "Xvfb did not start";
        for (const char* folder : {"runtime", "config", "bin", "show", "data"})
            std::filesystem::create_directory(dir_.file(folder));
        chmod(dir_.file("runtime").c_str(), 0700);
        writeText(dir_.file("bin/xdg-open"),
                  "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog() + "'\n");
        chmod(dir_.file("bin/xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        environment_ = {
            {"DISPLAY", xvfb_->display()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WAYLAND_DISPLAY", ""},
            {"XDG_RUNTIME_DIR", dir_.file("runtime")},
            {"XDG_CONFIG_HOME", dir_.file("config")},
            {"XDG_DATA_HOME", dir_.file("data")},
            {"XDG_CURRENT_DESKTOP", ""},
            {"PATH", dir_.file("bin") + ":" + (path ? path : "/usr/bin:/bin")},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            {"NO_AT_BRIDGE", "1"},
        };
    }

    std::optional<bool> cursorVisible() const { return test::cursorVisible(xvfb_->display()); }
    std::string openedLog() const { return dir_.file("opened.log"); }
    std::string privateTempFolder() const {
        return dir_.file("runtime") + "/glimmora-" + std::to_string(getuid());
    }
    std::string playerErrors() const { return readText(dir_.file("player.err")); }

    // Builds a saver from the given manifest settings and three solid-colour
    // items; extra is appended after the settings (files, more sections).
    std::string buildSaver(const std::string& settings, const std::string& extra = {},
                           const char* itemFormat = "png") {
        std::string manifest = "SaverName = \"Xvfb Show\"\nDisplayOrder = 0\nStretch = 1\n" +
                               std::string("BackColor1 = 0\nBackColor2 = 0\n") + settings + "\n" +
                               extra + "\n";
        for (size_t i = 0; i < std::size(kItemColours); ++i) {
            const std::string name = "item" + std::to_string(i) + "." + itemFormat;
            writeSolidPicture(dir_.file("show/" + name), kItemColours[i], 160, 120, itemFormat);
            manifest += "[[item]]\nfile = \"" + name + "\"\n";
        }
        writeText(dir_.file("show/show.toml"), manifest);
        const std::string saver = dir_.file("saver");
        const auto built = runCommand(kPack + " build " + dir_.file("show/show.toml") + " -o " +
                                      saver + " --engine " + kPlayer);
        EXPECT_EQ(built.status, 0) << built.err;
        return saver;
    }

    // The items in the order the screen shows them, each counted once per
    // showing, until count have been seen (true) or the player has ended or a
    // minute has passed (false).
    bool collectItemsShown(std::vector<int>& shown, size_t count, ChildProcess& player) {
        return waitUntil(
            [&] {
                const int item = itemOnScreen(screenshot());
                if (item >= 0 && (shown.empty() || shown.back() != item)) shown.push_back(item);
                return shown.size() >= count || !player.running();
            },
            60s);
    }

    std::unique_ptr<ChildProcess> startPlayer(const std::string& program,
                                              const std::vector<std::string>& arguments) {
        return std::make_unique<ChildProcess>(program, arguments, environment_,
                                              dir_.file("player.out"), dir_.file("player.err"));
    }

    // Runs an X tool (xdotool, xwd, ...) against this test's display.
    CommandResult x(const std::string& command) const {
        return runCommand("DISPLAY=" + xvfb_->display() + " " + command);
    }
    void xdotool(const std::string& arguments) const {
        const auto result = x("xdotool " + arguments);
        EXPECT_EQ(result.status, 0) << "xdotool " << arguments << ": " << result.err;
    }

    // The picture on X screen `screen` (each screen is a monitor).
    RgbPicture screenshot(int screen = 0) const {
        const std::string file = dir_.file("screen.xwd");
        const auto result = x("xwd -display " + xvfb_->display() + "." + std::to_string(screen) +
                              " -root -silent -out " + file);
        EXPECT_EQ(result.status, 0) << "xwd: " << result.err;
        return parseXwd(readBytes(file));
    }

    // Waits for the screen to settle on one item and stay there for a while.
    int settledItem(std::chrono::milliseconds timeout = kLong) const {
        int last = -2;
        SteadyClock::time_point since = SteadyClock::now();
        const auto end = SteadyClock::now() + timeout;
        while (SteadyClock::now() < end) {
            const int item = itemOnScreen(screenshot());
            if (item != last) {
                last = item;
                since = SteadyClock::now();
            } else if (item >= 0 && SteadyClock::now() - since > 700ms) {
                return item;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    bool waitForItem(int item, std::chrono::milliseconds timeout = kLong) const {
        return waitUntil([&] { return itemOnScreen(screenshot()) == item; }, timeout);
    }

    // Waits until the show has moved on by `changes` items: proof that the
    // player keeps running and has taken in the input sent before.
    bool waitForItemChanges(int changes, std::chrono::milliseconds timeout = kLong) const {
        int last = itemOnScreen(screenshot());
        return waitUntil(
            [&] {
                const int item = itemOnScreen(screenshot());
                if (item >= 0 && item != last) {
                    if (last >= 0) --changes;
                    last = item;
                } else if (last < 0) {
                    last = item;
                }
                return changes <= 0;
            },
            timeout);
    }

    // The names of the files and folders in the private temporary folder,
    // the player's own run folder included.
    std::vector<std::string> privateTempEntries() const {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(privateTempFolder(), error), end;
             !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        return names;
    }
    bool privateTempHas(const std::string& name) const {
        const std::vector<std::string> names = privateTempEntries();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // After a run: no item, item sound, melody or exit banner file stays in the
    // private temporary folder, nor the run's own folder.
    void expectNoExtractedMedia() const {
        for (const std::string& name : privateTempEntries())
            for (const char* prefix : {"SSIMG", "SSSnd", "SSSND", "SSEB", "run-"})
                EXPECT_NE(name.rfind(prefix, 0), 0u) << "left behind: " << name;
    }

    int screenCount_ = 1;
    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::map<std::string, std::string> environment_;
    std::vector<std::string> serverArguments_;
};

}  // namespace glimmora::test

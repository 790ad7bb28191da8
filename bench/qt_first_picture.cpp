// Time from process start to the first picture on the screen: the saver is
// started with /s on a private 1920x1080 Xvfb, and a few screen pixels inside
// the first item's picture are read back from the X server until they show the
// composition glimmora-render made for that item. The clock starts just
// before the fork, so loading the program, Qt, reading the package, decoding
// and composing the first item and mapping the window all count.
//
//   bench_qt_first_picture SAVER EXPECTED.png [RUNS] [--compare-unrestricted]
//
// bench/first_picture.sh builds a 1,000-item saver and the expected picture.
// With --compare-unrestricted each run is made twice, once as usual and once
// with the run's restriction turned off (GLIMMORA_UNRESTRICTED=1), in
// alternating order, and the medians and their difference are printed: the
// restriction's cost (bench/restriction_cost.sh).

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_server.h"

// Xlib's macros (Status, Bool, None) clash with Qt's names: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080;

struct Probe {
    int x, y;
    uint32_t rgb;  // 0xRRGGBB the screen must show there
};

bool nearColour(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

// Probes spread over the expected picture, at places whose colour differs from
// black and from the Xvfb root pattern's black and white.
std::vector<Probe> probesFrom(const QImage& expected) {
    std::vector<Probe> probes;
    for (int y = kHeight / 6; y < kHeight; y += kHeight / 3)
        for (int x = kWidth / 8; x < kWidth; x += kWidth / 4) {
            const uint32_t rgb = expected.pixel(x, y) & 0xFFFFFF;
            if (!nearColour(rgb, 0) && !nearColour(rgb, 0xFFFFFF)) probes.push_back({x, y, rgb});
        }
    return probes;
}

bool showing(Display* display, const std::vector<Probe>& probes) {
    const Window root = DefaultRootWindow(display);
    for (const Probe& p : probes) {
        XImage* image = XGetImage(display, root, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        const uint32_t rgb = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        if (!nearColour(rgb, p.rgb)) return false;
    }
    return true;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace glimmora::test;
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_qt_first_picture SAVER EXPECTED.png [RUNS] "
                     "[--compare-unrestricted]\n");
        return 2;
    }
    const std::string saver = std::filesystem::absolute(argv[1]).string();
    const QImage expected(QString::fromLocal8Bit(argv[2]));
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const bool compare = argc > 4 && std::string(argv[4]) == "--compare-unrestricted";
    if (expected.width() != kWidth || expected.height() != kHeight) {
        std::fprintf(stderr, "expected picture must be %dx%d\n", kWidth, kHeight);
        return 2;
    }
    const std::vector<Probe> probes = probesFrom(expected);
    if (probes.size() < 4) {
        std::fprintf(stderr, "the expected picture is too plain to recognise\n");
        return 2;
    }
    XvfbServer xvfb(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24");
    if (xvfb.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    Display* display = XOpenDisplay(xvfb.display().c_str());
    if (!display) return 1;

    // One start of the player; the milliseconds to its first picture, or a
    // negative number when it never showed.
    const auto firstPictureAfter = [&](bool unrestricted) {
        TempDir dir;
        std::filesystem::create_directory(dir.file("runtime"));
        std::filesystem::permissions(dir.file("runtime"), std::filesystem::perms::owner_all);
        std::filesystem::create_directory(dir.file("config"));
        std::map<std::string, std::string> environment = {{"DISPLAY", xvfb.display()},
                                                          {"QT_QPA_PLATFORM", "xcb"},
                                                          {"WAYLAND_DISPLAY", ""},
                                                          {"XDG_RUNTIME_DIR", dir.file("runtime")},
                                                          {"XDG_CONFIG_HOME", dir.file("config")},
                                                          {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                                                          {"NO_AT_BRIDGE", "1"}};
        if (unrestricted) environment.emplace("GLIMMORA_UNRESTRICTED", std::string(1, '1'));
        // The root window is cleared, so nothing from the run before is seen.
        XClearWindow(display, DefaultRootWindow(display));
        XSync(display, False);
        const auto start = Clock::now();
        ChildProcess player(saver, {"/s"}, environment, "/dev/null", dir.file("player.err"));
        bool seen = false;
        while (Clock::now() - start < std::chrono::seconds(20) && player.running()) {
            if (showing(display, probes)) {
                seen = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        player.kill();
        return seen ? ms : -1.0;
    };

    std::vector<double> times, unrestrictedTimes;
    for (int run = 0; run < runs; ++run) {
        // Alternating order, so that neither kind always comes first.
        for (const bool unrestricted : {compare && run % 2 == 1, compare && run % 2 == 0}) {
            if (!compare && unrestricted) continue;
            const double ms = firstPictureAfter(unrestricted);
            if (ms < 0) {
                std::fprintf(stderr, "run %d: the first picture never showed\n", run + 1);
                return 1;
            }
            std::printf("run %d%s: first picture after %.1f ms\n", run + 1,
                        unrestricted ? " (unrestricted)" : "", ms);
            (unrestricted ? unrestrictedTimes : times).push_back(ms);
            if (!compare) break;
        }
    }
    XCloseDisplay(display);
    std::printf("first picture on screen: median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)\n",
                median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), runs);
    if (compare) {
        std::printf("unrestricted: median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)\n",
                    median(unrestrictedTimes),
                    *std::min_element(unrestrictedTimes.begin(), unrestrictedTimes.end()),
                    *std::max_element(unrestrictedTimes.begin(), unrestrictedTimes.end()), runs);
        std::printf("the restriction adds %.1f ms (difference of the medians)\n",
                    median(times) - median(unrestrictedTimes));
    }
    return 0;
}

// Time from a tick of the slide timer to the first step of its transition on
// the screen, with the next item decoded at the tick and decoded ahead. The
// show runs on the headless screen; before every tick the program waits a real
// second, the shortest time an item stays on screen, which is when decoding
// ahead does its work. Wall time, milliseconds; the target is one frame delay
// (10 ms at speed 10).
//
//   bench_tick_to_first_step SAVER [--ticks N] [--size WxH]
//   (bench/tick_to_first_step.sh makes a saver of 24 MP photos and runs this)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/virtual_timer.h"
#include "settings/memory_settings_store.h"
#include "settings/saver_data.h"
#include "slideshow/show.h"
#include "tests/support/no_text_renderer.h"
#include "trans/headless_surface.h"
#include "trans/queued_dispatcher.h"

namespace glimmora {
namespace {

using Wall = std::chrono::steady_clock;

// Milliseconds from each tick to its first painted step.
std::vector<double> play(const std::string& saver, int order, bool ahead, int ticks, int width,
                         int height) {
    MemorySettingsStore store;
    Random random(5);
    SaverData data;
    if (!loadSaver(saver, ReadMode::Full, false, store, random, data).ok) {
        std::fprintf(stderr, "cannot read %s\n", saver.c_str());
        std::exit(1);
    }
    data.settings.DisplayOrder = order;
    VirtualClock clock(1000);
    VirtualTimerScheduler scheduler(clock);
    BitmapPool pool;
    Bitmap32 screen(width, height);
    screen.fill(kOpaqueBlack);
    HeadlessSurface surface(screen);
    QueuedDispatcher ui;
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    test::NoTextRenderer text;
    VirtualTimer& slideTimer = scheduler.createTimer();
    RunFlags runFlags;
    runFlags.show = true;

    std::vector<double> delays;
    Wall::time_point tick{};
    bool waiting = false;
    surface.onStep = [&](const Bitmap32&) {
        if (!waiting) return;
        waiting = false;
        delays.push_back(std::chrono::duration<double, std::milli>(Wall::now() - tick).count());
    };
    Show show(data, runFlags, {surface, ui, clock, random, pool, slideTimer, decoders, text}, width,
              height);
    show.setDecodeAhead(ahead);
    slideTimer.setTickHandler([&] {
        tick = Wall::now();
        waiting = true;
        show.driver().TimerTimer();
    });
    show.prepare();
    show.start();
    for (int i = 0; i < ticks; ++i) {
        // The item on screen, the first one included, until the tick.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (!scheduler.runNext()) break;
        show.runner().waitUntilIdle();
        ui.runPending();
    }
    return delays;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace
}  // namespace glimmora

int main(int argc, char** argv) {
    using namespace glimmora;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAVER [--ticks N] [--size WxH]\n", argv[0]);
        return 2;
    }
    int ticks = 8, width = 1920, height = 1080;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--ticks") == 0) ticks = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    std::printf("tick -> first step on screen, %dx%d, %d ticks, wall ms (target <= 10)\n", width,
                height, ticks);
    std::printf("%-10s %14s %14s %14s %14s %8s\n", "order", "at tick med", "at tick max",
                "ahead med", "ahead max", "ratio");
    for (const auto& [order, name] : {std::pair{0, "sequential"}, std::pair{1, "random"}}) {
        const std::vector<double> before = play(argv[1], order, false, ticks, width, height);
        const std::vector<double> after = play(argv[1], order, true, ticks, width, height);
        const double b = median(before), a = median(after);
        std::printf("%-10s %14.2f %14.2f %14.2f %14.2f %7.1fx\n", name, b,
                    before.empty() ? 0 : *std::max_element(before.begin(), before.end()), a,
                    after.empty() ? 0 : *std::max_element(after.begin(), after.end()),
                    a > 0 ? b / a : 0);
    }
    return 0;
}

// The running show without a window, as the player runs it:
//   1. time from the start to the first picture on the screen bitmap, for a
//      1,000-item package on a 1920x1080 screen (reading the package, backdrop,
//      logo, first item decoded and composed);
//   2. resident memory, sampled every virtual minute, over a 30-minute show
//      under the virtual clock (transitions included).
// Usage: bench_qt_show_run SAVER_FILE [MINUTES]   (build the saver with bench/show_run.sh)

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/virtual_timer.h"
#include "platform/qt_picture_decoder.h"
#include "platform/qt_text_renderer.h"
#include "settings/memory_settings_store.h"
#include "settings/saver_data.h"
#include "slideshow/show.h"
#include "trans/headless_surface.h"

using namespace glimmora;

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAVER_FILE [MINUTES]\n", argv[0]);
        return 2;
    }
    const int minutes = argc > 2 ? std::atoi(argv[2]) : 30;
    const auto begin = std::chrono::steady_clock::now();

    MemorySettingsStore store;
    Random random(7);
    SaverData data;
    if (!loadSaver(argv[1], ReadMode::Full, false, store, random, data).ok) return 1;
    VirtualClock clock;
    VirtualTimerScheduler scheduler(clock);
    BitmapPool pool;
    Bitmap32 screen(1920, 1080);
    HeadlessSurface surface(screen);
    InlineDispatcher ui;
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    registerQtPictureDecoders(decoders);
    QtTextRenderer text(96);
    VirtualTimer& slideTimer = scheduler.createTimer();
    RunFlags flags;
    flags.show = true;
    Show show(data, flags, {surface, ui, clock, random, pool, slideTimer, decoders, text, nullptr},
              1920, 1080);
    slideTimer.setTickHandler([&] { show.driver().TimerTimer(); });
    if (!show.prepare()) return 1;
    show.start();
    const double firstPicture =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::printf("items: %zu, first picture after %.1f ms\n", data.package.items.size(),
                firstPicture);

    long first = 0, peak = 0;
    for (int minute = 1; minute <= minutes; ++minute) {
        const uint64_t end = uint64_t(minute) * 60000;
        while (scheduler.now() < end && scheduler.runNext(uint32_t(end - scheduler.now())))
            show.runner().waitUntilIdle();
        const long rss = residentKiB();
        if (minute == 1) first = rss;
        peak = std::max(peak, rss);
        std::printf("minute %2d: %ld KiB resident, item %d on screen\n", minute, rss,
                    show.currentPictureIndex());
    }
    std::printf("after the first minute: %+ld KiB at most (peak %ld KiB)\n", peak - first, peak);
    return 0;
}

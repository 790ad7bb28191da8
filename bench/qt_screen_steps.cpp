// Transition steps on a real screen: a full-screen window on a private Xvfb of
// the given size, the player's Qt surface and the real clock with the show's
// 9 ms frame delay. The player's way: the screen puts its pixels on the X
// server through its own shared-memory image, a step's copies are made as
// soon as it is computed and sent when it is due. With --toolkit, the peer:
// every step painted into the toolkit's backing store and flushed when it is
// due. For a crossfade, an ellipse, a slide and a zoom at speed 10: the
// fraction of steps on the screen (the X server has answered a request sent
// after the step's puts) within their frame delay (+1 ms, the resolution
// frame delays are given in) of the step before, and the whole transition's
// time against its plan (steps x frame delay). Targets: 95 % on
// time at 1920x1080, and within 1.2 x the plan at 3840x2160.
//
//   bench_qt_screen_steps WxH [--toolkit | --wayland] [--scale F] [--intervals]
//   (bench/qt_screen_steps.sh runs both sizes both ways;
//   bench/wayland_screen_steps.sh runs X11 and Wayland side by side)
//
// --wayland: the show's way on Wayland, on a private headless sway of that
// size: the toolkit's backing store (a Wayland client has no other), a step
// on the screen when the compositor has answered a sync request sent after
// the step's commit.
//
// --scale F: the screen at F device pixels per logical pixel (2 for 200 %),
// WxH being its device pixels: QT_SCALE_FACTOR on X11, the output's scale on
// sway. The show composes at the device pixels and counts a transition's
// steps from the logical width, as here.
//
// --intervals also lists every step's interval in milliseconds on stderr.

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <qpa/qplatformnativeinterface.h>
#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "core/random.h"
#include "platform/qt_screen.h"
#include "platform/x_window.h"
#include "tests/support/sway_session.h"
#include "tests/support/xvfb_server.h"
#include "trans/effect_catalogue.h"
#include "trans/transition_runner.h"

namespace glimmora {
namespace {

using Wall = std::chrono::steady_clock;
constexpr int32_t kFrameDelay = 9;

// The Qt surface, noting when each step is complete on the screen.
class TimedScreen final : public Surface {
  public:
    explicit TimedScreen(Surface& screen) : screen_(screen) {}
    void draw(const Bitmap32& p, const Rect& s, const Rect& d) override { screen_.draw(p, s, d); }
    void drawBatch(std::span<const RectCopy> copies) override { screen_.drawBatch(copies); }
    void showWhole(Bitmap32& picture) override { screen_.showWhole(picture); }
    void grab(Bitmap32& into) override { screen_.grab(into); }
    bool holdsSteps() const override { return screen_.holdsSteps(); }
    void holdStep() override { screen_.holdStep(); }
    void showStep() override { screen_.showStep(); }
    // The time the step was last known to be on the screen.
    void stepPainted() override { steps.push_back(lastPresented.load()); }
    std::atomic<Wall::time_point> lastPresented{};
    std::vector<Wall::time_point> steps;

  private:
    Surface& screen_;
};

// Waits until the compositor has handled every request the toolkit sent
// before: a sync request on a queue of its own, so that no event of the
// toolkit's is dispatched here.
class WaylandSync {
  public:
    WaylandSync() {
        auto* native = QGuiApplication::platformNativeInterface();
        display_ =
            native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                   : nullptr;
        if (!display_) return;
        queue_ = wl_display_create_queue(display_);
        wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    }
    ~WaylandSync() {
        if (wrapper_) wl_proxy_wrapper_destroy(wrapper_);
        if (queue_) wl_event_queue_destroy(queue_);
    }
    bool ready() const { return display_ != nullptr; }
    void wait() {
        bool done = false;
        static constexpr wl_callback_listener listener = {
            [](void* data, wl_callback* callback, uint32_t) {
                *static_cast<bool*>(data) = true;
                wl_callback_destroy(callback);
            }};
        wl_callback* callback = wl_display_sync(wrapper_);
        wl_callback_add_listener(callback, &listener, &done);
        while (!done && wl_display_dispatch_queue(display_, queue_) >= 0) {
        }
    }

  private:
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_display* wrapper_ = nullptr;
};

void paintPattern(Bitmap32& b, uint32_t seed) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.row(y)[x] = 0xFF000000u | ((uint32_t(x * 7 + y * 3) * 2654435761u + seed) & 0xFFFFFF);
}

}  // namespace
}  // namespace glimmora

int main(int argc, char** argv) {
    using namespace glimmora;
    int width = 1920, height = 1080;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &width, &height);
    bool listIntervals = false, toolkitPath = false, wayland = false;
    double scale = 1.0;
    for (int i = 2; i < argc; ++i) {
        listIntervals |= std::string(argv[i]) == "--intervals";
        toolkitPath |= std::string(argv[i]) == "--toolkit";
        wayland |= std::string(argv[i]) == "--wayland";
        if (std::string(argv[i]) == "--scale" && i + 1 < argc) scale = std::atof(argv[++i]);
    }
    if (!(scale >= 1 && scale <= 4)) {
        std::fprintf(stderr, "--scale takes 1 to 4\n");
        return 2;
    }
    char scaleText[32];
    std::snprintf(scaleText, sizeof scaleText, "%g", scale);
    const int logicalWidth = int(std::lround(width / scale));
    const int logicalHeight = int(std::lround(height / scale));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::unique_ptr<glimmora::test::XvfbServer> xvfb;
    std::unique_ptr<glimmora::test::SwaySession> sway;
    if (wayland) {
        sway = std::make_unique<glimmora::test::SwaySession>(
            std::vector<std::string>{size},
            scale == 1.0 ? std::string() : "output HEADLESS-1 scale " + std::string(scaleText));
        if (!sway->ready()) {
            std::fprintf(stderr, "no headless sway: %s\n", sway->why().c_str());
            return 1;
        }
        for (const auto& [name, value] : sway->clientEnvironment())
            setenv(name.c_str(), value.c_str(), 1);
        unsetenv("DISPLAY");
    } else {
        xvfb = std::make_unique<glimmora::test::XvfbServer>(size + "x24");
        if (xvfb->display().empty()) {
            std::fprintf(stderr, "no Xvfb\n");
            return 1;
        }
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (scale != 1.0) setenv("QT_SCALE_FACTOR", scaleText, 1);
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    WaylandSync waylandSync;
    if (wayland && !waylandSync.ready()) {
        std::fprintf(stderr, "the toolkit's Wayland display cannot be had\n");
        return 1;
    }

    ScreenWidget window;
    if (!toolkitPath && !wayland) window.presentDirectly();
    window.setGeometry(0, 0, logicalWidth, logicalHeight);
    window.showFullScreen();
    for (int i = 0; i < 100 && (window.width() != logicalWidth || !window.isVisible()); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    window.fitDisplayToWidget();
    if (window.display().width() != width || window.display().height() != height) {
        std::fprintf(stderr, "the window has %dx%d device pixels, not %s\n",
                     window.display().width(), window.display().height(), size.c_str());
        return 1;
    }
    QtSurface screen(window);
    TimedScreen timed(screen);
    // A step is on the screen when the X server has put it there: the answer
    // to a request sent after the step's puts says so. Asked the same way for
    // both ways of presenting, on the thread that presented.
    window.setPresentedHandler([&] {
        if (wayland) {
            waylandSync.wait();
        } else {
            xcb_connection_t* c = xConnection();
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
        timed.lastPresented.store(Wall::now());
    });
    QtUiDispatcher ui;
    SystemClock clock;
    Random random(3);
    BitmapPool pool;
    pool.prefill(width, height, 4);  // as a show does at its start
    TransitionRunner runner(clock, random, pool, ui);
    Bitmap32 pictures[2] = {Bitmap32(width, height), Bitmap32(width, height)};
    paintPattern(pictures[0], 1);
    paintPattern(pictures[1], 77);

    const int32_t steps = StepsForSpeed(logicalWidth, 10);
    std::printf("%dx%d device pixels at scale %s on %s, speed 10 (N = %d), frame delay %d ms\n",
                width, height, scaleText, wayland ? "headless sway" : "Xvfb", steps, kFrameDelay);
    std::printf("%-4s %-28s %6s %10s %10s %10s %12s\n", "No.", "Name", "steps", "on time",
                "worst ms", "total ms", "x plan");
    int flip = 0;
    for (const int effect : {115, 71, 5, 103}) {
        screen.draw(pictures[flip], pictures[flip].bounds(), pictures[flip].bounds());
        flip ^= 1;
        // A show keeps an item on screen for seconds before it changes it.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        timed.steps.clear();
        const Wall::time_point start = Wall::now();
        // As the show does: the GUI thread runs its event loop while the worker steps.
        QEventLoop loop;
        runner.StartTransition(timed, pictures[flip], effect, kFrameDelay, steps, false,
                               [&loop] { loop.quit(); });
        loop.exec();
        runner.waitUntilIdle();
        const std::vector<Wall::time_point>& at = timed.steps;
        int onTime = 0;
        double worst = 0;
        Wall::time_point previous = start;
        for (const Wall::time_point t : at) {
            const double interval = std::chrono::duration<double, std::milli>(t - previous).count();
            onTime += interval <= kFrameDelay + 1;
            worst = std::max(worst, interval);
            previous = t;
            if (listIntervals) std::fprintf(stderr, "%.1f ", interval);
        }
        if (listIntervals) std::fprintf(stderr, "\n");
        const double total =
            at.empty() ? 0 : std::chrono::duration<double, std::milli>(at.back() - start).count();
        const double plan = double(at.size()) * kFrameDelay;
        std::printf("%-4d %-28s %6zu %9.1f%% %10.1f %10.1f %11.2fx\n", effect,
                    std::string(effectName(effect)).c_str(), at.size(),
                    at.empty() ? 0 : 100.0 * onTime / double(at.size()), worst, total,
                    plan > 0 ? total / plan : 0);
    }
    return 0;
}

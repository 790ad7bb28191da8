// Step times of effects 71-120, and the crossfade blend against a plain frame copy.
//
//   bench_shape_effects [--width W --height H --steps N --first E --last E]
//   (N defaults to the step count of speed 10 for the width, as for effects 1-70)
//   bench_shape_effects --blend [--width W --height H]
//
// Effects are played on an off-screen picture on the calling thread without frame
// pacing; a step's time runs from the end of the previous step (or the start of
// the effect) to the end of its own. "work" is the effect's own part of it,
// "+screen" adds the copies of its rectangles onto the screen picture (a whole
// frame per step for the WorkPicture effects), which on the player are the
// user-interface thread's. The final copy is not counted.
//
// Times are the calling thread's CPU time, not wall time: the machine these run
// on is shared, and CPU time leaves out the time the thread waits for a core.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/bitmap_pool.h"
#include "core/blend.h"
#include "core/blit.h"
#include "core/clock.h"
#include "trans/effect_catalogue.h"
#include "trans/fade_blend.h"
#include "trans/surface.h"
#include "trans/transition_context.h"
#include "trans/zoom_stretch.h"

namespace {

using namespace glimmora;
// The calling thread's CPU time.
struct Clock {
    using time_point = double;  // milliseconds
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
    }
};

double msSince(Clock::time_point t) {
    return Clock::now() - t;
}

// A picture with detail everywhere, so no copy or blend sees uniform memory.
void paintPattern(Bitmap32& b, uint32_t seed) {
    for (int y = 0; y < b.height(); ++y) {
        Pixel* row = b.row(y);
        for (int x = 0; x < b.width(); ++x)
            row[x] = 0xFF000000u | ((uint32_t(x * 7 + y * 3) * 2654435761u + seed) & 0xFFFFFF);
    }
}

// The headless screen, timing its copies: a step's time is split into the
// effect's own work and the copies onto the screen (on the player, the screen's
// side runs on the user-interface thread).
class TimedSurface final : public Surface {
  public:
    explicit TimedSurface(Bitmap32& screen) : screen_(screen) {}
    void draw(const Bitmap32& picture, const Rect& src, const Rect& dst) override {
        const Clock::time_point t = Clock::now();
        stretch_.draw(screen_, dst, picture, src);  // as the player's screens copy
        drawMs += msSince(t);
    }
    // As the player's screens show a whole frame: by exchanging the pixels.
    void showWhole(Bitmap32& picture) override {
        const Clock::time_point t = Clock::now();
        if (picture.width() == screen_.width() && picture.height() == screen_.height())
            std::swap(screen_, picture);
        else
            stretch_.draw(screen_, picture.bounds(), picture, picture.bounds());
        drawMs += msSince(t);
    }
    void grab(Bitmap32& into) override { copyRect(into, into.bounds(), screen_, into.bounds()); }
    void stepPainted() override {
        const Clock::time_point now = Clock::now();
        whole.push_back(now - last);
        work.push_back(now - last - drawMs);
        drawMs = 0;
        last = Clock::now();
    }
    void start() { last = Clock::now(); }

    std::vector<double> whole, work;  // per step: with and without the screen copies

  private:
    Bitmap32& screen_;
    NearestStretch stretch_;
    Clock::time_point last = 0;
    double drawMs = 0;
};

struct StepTimes {
    int steps = 0;
    double workMean = 0, workP99 = 0, workMax = 0, wholeMean = 0, wholeMax = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

StepTimes timeEffect(int effect, const Bitmap32& picture, Bitmap32& screen, int n,
                     BitmapPool& pool) {
    TimedSurface surface(screen);
    VirtualClock clock;  // frame delay 0: no waiting
    TransitionState state;
    state.TransSteps = n;
    state.TransNoFinalCopy = true;
    surface.whole.reserve(8192);
    surface.work.reserve(8192);
    TransitionContext context(effect, surface, picture, 0, state, clock, pool, 7);
    surface.start();
    context.Execute();
    StepTimes t;
    t.steps = int(surface.work.size());
    t.workMean = mean(surface.work);
    t.workP99 = percentile(surface.work, 0.99);
    t.workMax = percentile(surface.work, 1.0);
    t.wholeMean = mean(surface.whole);
    t.wholeMax = percentile(surface.whole, 1.0);
    return t;
}

template <typename F>
double medianMs(int reps, F&& f) {
    std::vector<double> v;
    for (int r = 0; r < reps; ++r) {
        const Clock::time_point t = Clock::now();
        f();
        v.push_back(msSince(t));
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void blendReport(int w, int h) {
    Bitmap32 a(w, h), b(w, h), out(w, h);
    paintPattern(a, 1);
    paintPattern(b, 99);
    paintPattern(out, 5);
    const size_t count = size_t(w) * size_t(h);
    uint32_t v = 3;
    const double copy =
        medianMs(201, [&] { std::memcpy(out.bits(), a.bits(), count * sizeof(Pixel)); });
    const double fade = medianMs(201, [&] {
        blendRowKeepAlpha(out.bits(), a.bits(), b.bits(), count, v);
        v = (v + 3) % 255;
    });
    const double black = medianMs(201, [&] {
        fadeFromBlackRow(out.bits(), b.bits(), count, v);
        v = (v + 3) % 255;
    });
    const double general = medianMs(201, [&] {
        blendMasterAlpha(out, a, b, v, 0, h);
        v = (v + 3) % 255;
    });
    Bitmap32 screen(w, h);
    paintPattern(screen, 11);
    const double step = medianMs(201, [&] {
        blendRowKeepAlpha(out.bits(), a.bits(), b.bits(), count, v);
        std::swap(screen, out);  // the screens take a whole frame in exchange (showWhole)
        v = (v + 3) % 255;
    });
    std::printf("frame %dx%d (median of 201)\n", w, h);
    std::printf("  memcpy of one frame               %7.3f ms\n", copy);
    std::printf("  crossfade frame (old+new -> work) %7.3f ms  (%.2fx memcpy)\n", fade,
                fade / copy);
    std::printf("  crossfade step onto the screen    %7.3f ms  (%.2fx memcpy; target 2x)\n", step,
                step / copy);
    std::printf("  fade-to-black frame               %7.3f ms  (%.2fx memcpy)\n", black,
                black / copy);
    std::printf("  core blendMasterAlpha, same frame %7.3f ms  (%.2fx memcpy)\n", general,
                general / copy);
}

}  // namespace

int main(int argc, char** argv) {
    int w = 3840, h = 2160, n = -1, first = 71, last = 120;
    bool blend = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--width")
            w = next();
        else if (a == "--height")
            h = next();
        else if (a == "--steps")
            n = next();
        else if (a == "--first")
            first = next();
        else if (a == "--last")
            last = next();
        else if (a == "--blend")
            blend = true;
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (w <= 0 || h <= 0) return 2;
    if (blend) {
        blendReport(w, h);
        return 0;
    }
    if (n <= 0) n = std::max(1, StepsForSpeed(w, 10));  // speed 10, as the table of 1-70
    Bitmap32 picture(w, h), oldPicture(w, h), screen(w, h);
    paintPattern(picture, 1);
    paintPattern(oldPicture, 99);
    BitmapPool pool;
    std::printf("%dx%d, N = %d, one thread\n", w, h, n);
    std::printf("%-4s %-34s %6s | %8s %8s %8s | %8s %8s\n", "No.", "Name", "steps", "work", "work",
                "work", "+screen", "+screen");
    std::printf("%-4s %-34s %6s | %8s %8s %8s | %8s %8s\n", "", "", "", "mean ms", "p99 ms",
                "max ms", "mean ms", "max ms");
    // Warm-up: the pool's pictures are touched once, as in a running show.
    timeEffect(115, picture, screen, 765 / 2, pool);
    for (int e = std::max(first, 1); e <= std::min(last, 120); ++e) {
        std::memcpy(screen.bits(), oldPicture.bits(), screen.pixelCount() * sizeof(Pixel));
        const StepTimes t = timeEffect(e, picture, screen, n, pool);
        std::printf("%-4d %-34s %6d | %8.3f %8.3f %8.3f | %8.3f %8.3f\n", e,
                    std::string(effectName(e)).c_str(), t.steps, t.workMean, t.workP99, t.workMax,
                    t.wholeMean, t.wholeMax);
        std::fflush(stdout);
    }
    return 0;
}

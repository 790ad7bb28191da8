// Step times of effects 71-120, and the crossfade blend against a plain frame copy.
//
//   bench_shape_effects [--width W --height H --steps N --first E --last E]
//   bench_shape_effects --blend [--width W --height H]
//
// Effects are played headless on the calling thread without frame pacing; a
// step's time runs from the end of the previous step (or the start of the
// effect) to the end of its own, so it holds the effect's work and the copy of
// its rectangles onto the screen picture (a whole frame for the WorkPicture
// effects). The final copy is not counted.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/bitmap_pool.h"
#include "core/blend.h"
#include "core/clock.h"
#include "trans/effect_catalogue.h"
#include "trans/fade_blend.h"
#include "trans/headless_surface.h"
#include "trans/trans_thread.h"

namespace {

using namespace glimmora;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A picture with detail everywhere, so no copy or blend sees uniform memory.
void paintPattern(Bitmap32& b, uint32_t seed) {
    for (int y = 0; y < b.height(); ++y) {
        Pixel* row = b.row(y);
        for (int x = 0; x < b.width(); ++x)
            row[x] = 0xFF000000u | ((uint32_t(x * 7 + y * 3) * 2654435761u + seed) & 0xFFFFFF);
    }
}

struct StepTimes {
    int steps = 0;
    double mean = 0, max = 0, total = 0;
};

StepTimes timeEffect(int effect, const Bitmap32& picture, Bitmap32& screen, int n,
                     BitmapPool& pool) {
    HeadlessSurface surface(screen);
    VirtualClock clock;  // frame delay 0: no waiting
    TransitionState state;
    state.TransSteps = n;
    state.TransNoFinalCopy = true;
    std::vector<double> times;
    times.reserve(4096);
    TTransThread thread(effect, surface, picture, 0, state, clock, pool, 7);
    Clock::time_point last = Clock::now();
    const Clock::time_point start = last;
    surface.onStep = [&](const Bitmap32&) {
        const Clock::time_point now = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    };
    thread.Execute();
    StepTimes t;
    t.total = msSince(start);
    t.steps = int(times.size());
    for (double v : times) {
        t.max = std::max(t.max, v);
        t.mean += v;
    }
    if (!times.empty()) t.mean /= double(times.size());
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
    std::printf("frame %dx%d (median of 201)\n", w, h);
    std::printf("  memcpy of one frame               %7.3f ms\n", copy);
    std::printf("  crossfade frame (old+new -> work) %7.3f ms  (%.2fx memcpy)\n", fade,
                fade / copy);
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
    if (n <= 0) n = std::max(1, StepsForSpeed(w, 4));  // the default speed
    Bitmap32 picture(w, h), oldPicture(w, h), screen(w, h);
    paintPattern(picture, 1);
    paintPattern(oldPicture, 99);
    BitmapPool pool;
    std::printf("%dx%d, N = %d, one thread\n", w, h, n);
    std::printf("%-4s %-36s %6s %9s %9s %10s\n", "No.", "Name", "steps", "mean ms", "max ms",
                "total ms");
    for (int e = std::max(first, 1); e <= std::min(last, 120); ++e) {
        std::memcpy(screen.bits(), oldPicture.bits(), screen.pixelCount() * sizeof(Pixel));
        const StepTimes t = timeEffect(e, picture, screen, n, pool);
        std::printf("%-4d %-36s %6d %9.3f %9.3f %10.1f\n", e, std::string(EffectName(e)).c_str(),
                    t.steps, t.mean, t.max, t.total);
        std::fflush(stdout);
    }
    return 0;
}

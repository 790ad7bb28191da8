// Step cost of every effect 1..70 on the headless surface, without pacing, at
// 1920x1080 and 3840x2160, beside a plain memcpy of one frame measured in the
// same run. Times are the playing thread's own CPU time, so that other programs
// on a shared machine do not count; each effect is played several times, a
// step's cost is its fastest time over the runs, and the table gives the mean
// and the worst of those costs. N is the step count of speed 10 ("Fast"): the
// fewer the steps, the larger each step's rectangles.
//
//   bench_trans_effects [--effects=FIRST-LAST] [--runs=R] [--scale=F] [--table=FILE.md]
//
// --scale=F: the screens are at F device pixels per logical pixel (2 for a
// 200 % desktop), so a transition has the step count of the logical width,
// as the show gives it: fewer, larger steps.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "trans/effect_catalogue.h"
#include "trans/headless_surface.h"
#include "trans/transition_context.h"

namespace glimmora {
namespace {

// The calling thread's CPU time in milliseconds.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

int gFirst = 1, gLast = 70, gRuns = 2;
double gScale = 1.0;  // device pixels per logical pixel

struct Result {
    double meanMs = 0, worstMs = 0;
    int steps = 0;
};
std::map<std::pair<int, int>, Result> gResults;  // (effect, width) -> result
std::map<int, double> gMemcpyMs;                 // width -> one frame

Bitmap32 filled(int w, int h, Pixel p) {
    Bitmap32 b(w, h);
    b.fill(p);
    return b;
}

// Times every step of one play: from the start of Execute, or from the end of the
// previous step, to the end of this one (the worker's own step loop, no pacing).
std::vector<double> playOnce(int effect, int steps, Bitmap32& screen, const Bitmap32& picture,
                             BitmapPool& pool) {
    VirtualClock clock;
    TransitionState state;
    state.TransSteps = steps;
    HeadlessSurface surface(screen);
    std::vector<double> times;
    times.reserve(size_t(steps) * 12);
    double last = 0;
    surface.onStep = [&](const Bitmap32&) {
        times.push_back(threadMs() - last);
        last = threadMs();
    };
    TransitionContext context(effect, surface, picture, 0, state, clock, pool, 1);
    last = threadMs();
    context.Execute();
    return times;
}

void BM_EffectSteps(benchmark::State& bench, int effect, Size size) {
    BitmapPool pool;
    Bitmap32 screen = filled(size.w, size.h, 0xFF102030);
    const Bitmap32 picture = filled(size.w, size.h, 0xFFF0A040);
    const int steps = StepsForSpeed(int(std::lround(size.w / gScale)), 10);
    std::vector<double> fastest;
    for (auto _ : bench) {
        for (int run = 0; run < gRuns; ++run) {
            screen.fill(0xFF102030);
            const std::vector<double> times = playOnce(effect, steps, screen, picture, pool);
            if (fastest.empty()) fastest.assign(times.size(), 1e30);
            for (size_t i = 0; i < std::min(times.size(), fastest.size()); ++i)
                fastest[i] = std::min(fastest[i], times[i]);
        }
    }
    Result r;
    r.steps = int(fastest.size());
    for (double t : fastest) {
        r.meanMs += t;
        r.worstMs = std::max(r.worstMs, t);
    }
    if (r.steps) r.meanMs /= r.steps;
    gResults[{effect, size.w}] = r;
    bench.counters["steps"] = r.steps;
    bench.counters["mean_ms"] = r.meanMs;
    bench.counters["worst_ms"] = r.worstMs;
}

void BM_MemcpyFrame(benchmark::State& bench, Size size) {
    const Bitmap32 from = filled(size.w, size.h, 0xFF102030);
    Bitmap32 to = filled(size.w, size.h, 0);
    double best = 1e30;
    for (auto _ : bench) {
        const double start = threadMs();
        std::memcpy(to.bits(), from.bits(), from.pixelCount() * sizeof(Pixel));
        benchmark::DoNotOptimize(to.bits());
        benchmark::ClobberMemory();
        best = std::min(best, threadMs() - start);
    }
    gMemcpyMs[size.w] = best;
    bench.counters["best_ms"] = best;
}

void writeTable(const std::string& path) {
    FILE* out = path.empty() ? stdout : std::fopen(path.c_str(), "w");
    if (!out) return;
    std::fprintf(out,
                 "| No. | Name | Steps (1080p) | Mean ms | Worst ms | Worst / memcpy | Steps "
                 "(2160p) | Mean ms | Worst ms | Worst / memcpy |\n");
    std::fprintf(out, "|---|---|---|---|---|---|---|---|---|---|\n");
    for (int e = gFirst; e <= gLast; ++e) {
        const std::string_view name = effectName(e);
        std::fprintf(out, "| %d | %.*s |", e, int(name.size()), name.data());
        for (const Size& s : kSizes) {
            const Result& r = gResults[{e, s.w}];
            const double frame = gMemcpyMs[s.w];
            std::fprintf(out, " %d | %.3f | %.3f | %.1f |", r.steps, r.meanMs, r.worstMs,
                         frame > 0 ? r.worstMs / frame : 0.0);
        }
        std::fprintf(out, "\n");
    }
    for (const Size& s : kSizes)
        std::fprintf(out, "\nmemcpy of one %dx%d frame: %.3f ms", s.w, s.h, gMemcpyMs[s.w]);
    std::fprintf(out, "\n");
    if (out != stdout) std::fclose(out);
}

}  // namespace
}  // namespace glimmora

int main(int argc, char** argv) {
    using namespace glimmora;
    std::string table;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--effects=", 10) == 0) {
            std::sscanf(argv[i] + 10, "%d-%d", &gFirst, &gLast);
        } else if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            gRuns = std::max(1, std::atoi(argv[i] + 7));
        } else if (std::strncmp(argv[i], "--scale=", 8) == 0) {
            gScale = std::clamp(std::atof(argv[i] + 8), 1.0, 4.0);
        } else if (std::strncmp(argv[i], "--table=", 8) == 0) {
            table = argv[i] + 8;
        } else {
            rest.push_back(argv[i]);
        }
    }
    gFirst = std::clamp(gFirst, 1, 70);
    gLast = std::clamp(gLast, gFirst, 70);
    for (const Size& s : kSizes) {
        benchmark::RegisterBenchmark(("memcpy_frame/" + std::to_string(s.w)).c_str(),
                                     [s](benchmark::State& st) { BM_MemcpyFrame(st, s); })
            ->Iterations(50);
        for (int e = gFirst; e <= gLast; ++e)
            benchmark::RegisterBenchmark(
                ("effect/" + std::to_string(e) + "/" + std::to_string(s.w)).c_str(),
                [e, s](benchmark::State& st) { BM_EffectSteps(st, e, s); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    writeTable(table);
    return 0;
}

// Building a region and copying a picture through it at 3840 x 2160: what a
// shape reveal effect does once per step. The regions are rebuilt in place.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/bitmap32.h"
#include "core/region.h"

namespace {

// Times region work alone and region work plus copy as separate benchmarks, so the difference
// between a pair is roughly the cost of the copy. Shapes are set, clipped to the screen and then,
// in the copying variants, used to move pixels from source to target. Both bitmaps and every clip
// take their size from these two constants, so a clipped region stays inside the pictures.
constexpr int kWidth = 3840, kHeight = 2160;

// Filling both bitmaps here writes every pixel before the timed loop starts, so first-touch memory
// costs stay out of the figures.
struct Pictures {
    glimmora::Bitmap32 source{kWidth, kHeight}, target{kWidth, kHeight};
    Pictures() {
        source.fill(0xFF336699);
        target.fill(0xFF000000);
    }
};

void BM_EllipseBuild(benchmark::State& state) {
    glimmora::Region region;
    int step = 0;
    for (auto _ : state) {
        // The radius cycles through 30 sizes, 100 to 1840, so a result averages small and large
        // shapes.
        const int r = 100 + (step++ % 30) * 60;
        region.setRoundRect(
            {kWidth / 2 - r * 2, kHeight / 2 - r, kWidth / 2 + r * 2, kHeight / 2 + r}, kWidth,
            kHeight);
        // From r = 1000 the shape passes the sides (left is 1920 - 2000 = -80), so this clip has
        // real work to do.
        region.intersect(glimmora::Rect{0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(region.bounds());
    }
}

void BM_EllipseBuildAndCopy(benchmark::State& state) {
    Pictures pictures;
    glimmora::Region region;
    int step = 0;
    for (auto _ : state) {
        const int r = 100 + (step++ % 30) * 60;
        region.setRoundRect(
            {kWidth / 2 - r * 2, kHeight / 2 - r, kWidth / 2 + r * 2, kHeight / 2 + r}, kWidth,
            kHeight);
        region.intersect(glimmora::Rect{0, 0, kWidth, kHeight});
        glimmora::copyThroughRegion(pictures.target, pictures.source, region);
        benchmark::DoNotOptimize(pictures.target.bits());
    }
}

// A 20-point star about the centre, turning a little every step.
std::vector<glimmora::Point> star(int step) {
    std::vector<glimmora::Point> points;
    for (int k = 0; k < 20; ++k) {
        // Points are 18 degrees apart and alternate between radius 2592 and 972, giving ten tips.
        // The tips lie beyond the screen corners, about 2203 from the centre, so the clip cuts
        // them at every step.
        const double angle = k * M_PI / 10 + step * 0.05;
        const double radius = (k % 2 ? 0.45 : 1.2) * kHeight;
        points.push_back({int(kWidth / 2 + std::cos(angle) * radius),
                          int(kHeight / 2 + std::sin(angle) * radius)});
    }
    return points;
}

void BM_PolygonBuild(benchmark::State& state) {
    glimmora::Region region;
    int step = 0;
    std::vector<std::vector<glimmora::Point>> stars;
    // The stars are computed up front to keep the sines and cosines out of the timing.
    for (int i = 0; i < 30; ++i) stars.push_back(star(i));
    for (auto _ : state) {
        region.setPolygon(stars[size_t(step++ % 30)]);
        region.intersect(glimmora::Rect{0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(region.bounds());
    }
}

void BM_PolygonBuildAndCopy(benchmark::State& state) {
    Pictures pictures;
    glimmora::Region region;
    int step = 0;
    std::vector<std::vector<glimmora::Point>> stars;
    for (int i = 0; i < 30; ++i) stars.push_back(star(i));
    for (auto _ : state) {
        region.setPolygon(stars[size_t(step++ % 30)]);
        region.intersect(glimmora::Rect{0, 0, kWidth, kHeight});
        glimmora::copyThroughRegion(pictures.target, pictures.source, region);
        benchmark::DoNotOptimize(pictures.target.bits());
    }
}

// Fifty triangles united into one region, as the busiest triangle effect does.
void BM_FiftyTrianglesUnited(benchmark::State& state) {
    glimmora::Region acc, triangle;
    for (auto _ : state) {
        // Without this the union of the previous iteration would remain, and later iterations
        // would unite into an already full region.
        acc.clear();
        for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 7; ++k) {
                // Grid pitch is 640 by 360, wider than the 500 by 300 triangles, so they stay
                // separate. At j = 6 or k = 6 they start on the far edge and the clip removes
                // them.
                const int x = kWidth * j / 6, y = kHeight * k / 6;
                triangle.setTriangle({x, y}, {x, y + 300}, {x + 500, y});
                acc.unite(triangle);
            }
        acc.intersect(glimmora::Rect{0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(acc.bounds());
    }
}

// The whole-screen copy every such step compares with.
void BM_FullFrameCopy(benchmark::State& state) {
    Pictures pictures;
    // Built once outside the loop, so only the copy is timed.
    glimmora::Region region(glimmora::Rect{0, 0, kWidth, kHeight});
    for (auto _ : state) {
        glimmora::copyThroughRegion(pictures.target, pictures.source, region);
        benchmark::DoNotOptimize(pictures.target.bits());
    }
}

}  // namespace

BENCHMARK(BM_EllipseBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EllipseBuildAndCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolygonBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolygonBuildAndCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyTrianglesUnited)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

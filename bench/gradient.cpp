// The gradient painter at 3840 x 2160, every style, with the painter and the
// canvas kept from call to call as the backdrop keeps them.

#include <benchmark/benchmark.h>

#include "compose/gradient.h"
#include "core/bitmap32.h"

namespace {

void BM_Gradient(benchmark::State& state) {
    const int style = int(state.range(0));
    const int width = int(state.range(1)), height = int(state.range(2));
    glimmora::Bitmap32 canvas(width, height);
    canvas.fill(0);
    glimmora::GradientPainter painter;
    painter.paint(canvas, glimmora::gradientStyleOf(style), 0x0020C0E0, 0x00602010,
                  canvas.bounds());  // warm the buffers
    for (auto _ : state) {
        painter.paint(canvas, glimmora::gradientStyleOf(style), 0x0020C0E0, 0x00602010,
                      canvas.bounds());
        benchmark::DoNotOptimize(canvas.bits());
    }
}

void benchmarkSizes(benchmark::internal::Benchmark* b) {
    for (int style = 1; style <= 8; ++style) b->Args({style, 3840, 2160});
    for (int style = 1; style <= 8; ++style) b->Args({style, 1920, 1080});
}

}  // namespace

BENCHMARK(BM_Gradient)
    ->Apply(benchmarkSizes)
    ->ArgNames({"style", "w", "h"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

#include "core/fill_runs.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"

namespace glimmora::test {
namespace {

constexpr Pixel kGuard = 0xDEADBEEF;

// Runs painted one pixel at a time, as the fill must leave them.
std::vector<Pixel> paintedSlowly(std::vector<Pixel> line, int32_t start,
                                 const std::vector<ColourRun>& runs) {
    int32_t x = start;
    for (const ColourRun& run : runs)
        for (; x < run.end; ++x) line[size_t(x)] = run.colour;
    return line;
}

// Rows of random runs (many shorter than the eight-pixel blocks, some empty, some
// long) from a random start: every pixel in the runs gets its run's colour and
// the guard pixels around them are never written.
TEST(FillRuns, PaintsEveryRunExactlyAndNothingOutside) {
    Random random(5);
    for (int round = 0; round < 2000; ++round) {
        const int32_t start = random.next(20);
        std::vector<ColourRun> runs(size_t(random.next(40)));
        int32_t end = start;
        for (size_t k = 0; k < runs.size(); ++k) {
            const int32_t kind = random.next(10);
            end += kind == 0 ? 0 : kind < 8 ? random.next(12) : random.next(100);
            runs[k] = {end, Pixel(round * 64 + int32_t(k) + 1)};
        }
        // Guards on both sides, wider than a block, so an overshoot would land on one.
        std::vector<Pixel> line(size_t(end + 40), kGuard);
        const std::vector<Pixel> expected = paintedSlowly(line, start, runs);
        fillRuns(line.data(), start, runs.data(), runs.size());
        ASSERT_EQ(line, expected) << "round " << round;
    }
}

TEST(FillRuns, RunsEndingAtTheLastPixelOfABufferStayInside) {
    // The buffer ends exactly at the last run, so AddressSanitizer sees any store past it.
    for (const int32_t width : {1, 7, 8, 15, 16, 17, 33, 100}) {
        std::vector<ColourRun> runs;
        for (int32_t x = 3; x < width; x += 3) runs.push_back({x, Pixel(x)});
        runs.push_back({width, 0xFF000000u});
        std::vector<Pixel> line(size_t(width), kGuard);
        fillRuns(line.data(), 0, runs.data(), runs.size());
        EXPECT_EQ(line, paintedSlowly(std::vector<Pixel>(size_t(width), kGuard), 0, runs)) << width;
    }
}

}  // namespace
}  // namespace glimmora::test

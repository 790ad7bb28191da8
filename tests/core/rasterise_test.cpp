#include "core/rasterise.h"

#include <gtest/gtest.h>

#include "core/random.h"

namespace glimmora::test {
namespace {

// A triangle filled from an edge bank (long edge and one short edge per row)
// covers exactly what the polygon scan gives it.
TEST(EdgeBank, TrianglesMatchThePolygonScan) {
    Random random(11);
    for (int round = 0; round < 200; ++round) {
        Point v[3];
        for (Point& p : v) p = {random.next(80) - 20, random.next(60) - 10};
        PolygonRasteriser polygon;
        polygon.setPolygon(v);
        std::vector<Span> expected(100);
        polygon.scan(-20, 80, -1000, 1000,
                     [&](int32_t y, std::span<const Span> s) { expected[size_t(y + 20)] = s[0]; });

        std::sort(v, v + 3, [](const Point& l, const Point& r) { return l.y < r.y; });
        EdgeBank bank;
        const int longEdge = bank.add(v[2], v[0]);  // either direction
        const int upper = bank.add(v[0], v[1]);
        const int lower = bank.add(v[1], v[2]);
        ASSERT_TRUE(bank.start(-20, 80));
        for (int32_t y = -20; y < 80; ++y, bank.step()) {
            Span got;
            if (y >= v[0].y && y < v[2].y) {
                const int32_t a = bank.crossing(longEdge);
                const int32_t b = bank.crossing(y < v[1].y ? upper : lower);
                if (std::min(a, b) < std::max(a, b)) got = {std::min(a, b), std::max(a, b)};
            }
            EXPECT_EQ(got, expected[size_t(y + 20)]) << "round " << round << " row " << y;
            EXPECT_EQ(bank.crosses(longEdge, y), y >= v[0].y && y < v[2].y);
        }
    }
}

TEST(EdgeBank, RefusesArithmeticBeyond32Bits) {
    EdgeBank bank;
    bank.add({0, 0}, {40000, 1});  // a nearly flat edge followed for many rows
    EXPECT_TRUE(bank.start(0, 100));
    EXPECT_FALSE(bank.start(0, 60000));
}

}  // namespace
}  // namespace glimmora::test

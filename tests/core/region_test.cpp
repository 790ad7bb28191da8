/*
 * Checks Region by comparing it with predicates that decide each pixel by plain arithmetic. A
 * shape is built, then expectCoverage checks that its row spans and bounds agree and counts the
 * pixels where it differs from the predicate inside a window. Set operations are judged the same
 * way, with a predicate made from their operands' contains results, so they rest on the shape
 * tests. The last test applies a region to bitmaps.
 */
#include "core/region.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/random.h"

namespace glimmora::test {
namespace {

using Inside = std::function<bool(int, int)>;

// Every row's spans sorted, disjoint and not touching; bounds exactly the covered box.
void expectWellFormed(const Region& region) {
    // Starts inside out so that the first covered row replaces all four sides. A region reaching
    // beyond rows -200 to 199 would fail the bounds comparison even if correct.
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = -200; y < 200; ++y) {
        const auto spans = region.row(y);
        for (size_t i = 0; i < spans.size(); ++i) {
            ASSERT_LT(spans[i].left, spans[i].right) << "row " << y;
            if (i > 0) {
                // Strictly greater, so neighbours such as [2,5) and [5,9) fail: they have to be
                // stored as the one span [2,9).
                ASSERT_GT(spans[i].left, spans[i - 1].right) << "row " << y;
            }
        }
        if (spans.empty()) continue;
        // The spans are sorted, so the first left and the last right are the row's extremes.
        // Bottom is exclusive, hence y + 1.
        box = {std::min(box.left, spans.front().left), std::min(box.top, y),
               std::max(box.right, spans.back().right), std::max(box.bottom, y + 1)};
    }
    // With no covered row the box is still inside out, whereas an empty region must report a
    // default Rect.
    if (region.isEmpty()) box = {};
    EXPECT_EQ(region.bounds(), box);
}

// Compares the region with a per-pixel reference over a window around it.
void expectCoverage(const Region& region, const Inside& inside, const Rect& window) {
    expectWellFormed(region);
    int wrong = 0;
    for (int y = window.top; y < window.bottom; ++y)
        for (int x = window.left; x < window.right; ++x)
            if (region.contains(x, y) != inside(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " expected "
                              << (inside(x, y) ? "in" : "out");
    EXPECT_EQ(wrong, 0);
}

// Reference rounded rectangle: pixel centre inside the box and, in a corner,
// inside the corner ellipse; tested in doubled integer coordinates.
Inside roundRectReference(Rect b, int ew, int eh) {
    // Swapping comes first because std::clamp needs a lower limit no greater than the upper one,
    // and an inverted box would have a negative width.
    if (b.left > b.right) std::swap(b.left, b.right);
    if (b.top > b.bottom) std::swap(b.top, b.bottom);
    // An oversized corner shrinks to the box, so 100x100 on a 20x12 box becomes 20x12, a full
    // ellipse. Negative sizes become 0, and one zero size makes all corners square.
    ew = std::clamp(ew, 0, b.width());
    eh = std::clamp(eh, 0, b.height());
    if (ew == 0 || eh == 0) ew = eh = 0;
    return [=](int x, int y) {
        if (!b.contains(x, y)) return false;
        if (ew == 0) return true;
        // Doubling turns the centre x + 0.5 into 2x + 1 and the corner's semi-axis ew / 2 into ew,
        // so everything stays whole. Between the two corner centres dx is 0, which keeps the
        // straight sides.
        const int64_t px = 2 * x + 1, py = 2 * y + 1;
        const int64_t cxl = 2 * b.left + ew, cxr = 2 * b.right - ew;
        const int64_t cyt = 2 * b.top + eh, cyb = 2 * b.bottom - eh;
        const int64_t dx = px < cxl ? cxl - px : px > cxr ? px - cxr : 0;
        const int64_t dy = py < cyt ? cyt - py : py > cyb ? py - cyb : 0;
        // The ellipse equation multiplied out by both squared axes, with the boundary counted as
        // inside. For a 5x5 circle, pixel (0,0) has dx = dy = 4 and 800 > 625, so it is out; pixel
        // (1,0) has dx = 2, dy = 4 and 500 <= 625, so it is in.
        return dx * dx * eh * eh + dy * dy * ew * ew <= int64_t(ew) * ew * eh * eh;
    };
}

// Reference polygon: non-zero winding number at the pixel centre, counting the
// edges whose crossing with the centre's row lies at or left of the centre.
Inside polygonReference(std::vector<Point> points) {
    return [points](int x, int y) {
        int winding = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            Point a = points[i], b = points[(i + 1) % points.size()];
            int dir = 1;
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b), dir = -1;
            // Row centre y + 0.5 in [a.y, b.y).
            if (!(2 * y + 1 >= 2 * a.y && 2 * y + 1 < 2 * b.y)) continue;
            // For the edge (0,12) to (17,0), swapped to run downwards, dy = 12 and dx = -17. In
            // row 0 the right side is 2 * 17 * 12 - 17 = 391: x = 15 gives 372 and lies left of
            // the edge, x = 16 gives 396 and counts it. Equality counts too, so a centre on an
            // edge shared by two polygons goes to one of them.
            const int64_t dy = b.y - a.y, dx = b.x - a.x;
            // x + 0.5 >= a.x + (y + 0.5 - a.y) dx / dy, times 2 dy.
            if ((2 * int64_t(x) + 1) * dy >= 2 * a.x * dy + (2 * int64_t(y) + 1 - 2 * a.y) * dx)
                winding += dir;
        }
        return winding != 0;
    };
}

TEST(Region, RectangleCoversHalfOpenBoxAndNormalises) {
    Region r;
    r.setRect({5, 7, 2, 3});  // inverted: the same as (2, 3, 5, 7)
    expectCoverage(r, [](int x, int y) { return x >= 2 && x < 5 && y >= 3 && y < 7; },
                   {-2, -2, 10, 10});
    EXPECT_EQ(r.area(), 12);
    r.setRect({4, 4, 4, 9});
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.bounds(), Rect{});
}

TEST(Region, EllipsesAndRoundRectsMatchReference) {
    struct Case {
        Rect box;
        int ew, eh;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 1, 1},     {{0, 0, 2, 2}, 2, 2},      {{0, 0, 5, 5}, 5, 5},
        {{0, 0, 6, 3}, 6, 3},     {{-3, -2, 14, 9}, 17, 11}, {{2, 1, 40, 25}, 38, 24},
        {{0, 0, 31, 17}, 10, 6},  {{0, 0, 20, 20}, 7, 3},    {{0, 0, 20, 12}, 100, 100},
        {{0, 0, 20, 12}, 0, 5},   {{0, 0, 20, 12}, -4, -4},  {{10, 10, 0, 0}, 10, 10},
        {{0, 0, 21, 13}, 21, 13}, {{-5, -5, 15, 6}, 20, 11}, {{0, 0, 9, 40}, 9, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "box " << c.box.left << "," << c.box.top << "," << c.box.right << ","
                     << c.box.bottom << " corner " << c.ew << "x" << c.eh);
        Region r;
        r.setRoundRect(c.box, c.ew, c.eh);
        expectCoverage(r, roundRectReference(c.box, c.ew, c.eh), {-10, -10, 50, 50});
    }
}

TEST(Region, EllipseLeavesRightColumnAndBottomRowOutAndIsSymmetric) {
    Region r;
    r.setEllipse({0, 0, 40, 30});
    EXPECT_EQ(r.bounds(), (Rect{0, 0, 40, 30}));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(r.contains(x, y), r.contains(39 - x, y)) << x << "," << y;
            EXPECT_EQ(r.contains(x, y), r.contains(x, 29 - y)) << x << "," << y;
        }
    // A large corner ellipse gives the inscribed ellipse.
    Region rounded;
    rounded.setRoundRect({0, 0, 40, 30}, 400, 300);
    EXPECT_EQ(rounded, r);
}

TEST(Region, PolygonsFollowTheWindingRule) {
    const std::vector<std::vector<Point>> polygons = {
        {{0, 0}, {10, 0}, {10, 8}, {0, 8}},             // square: exactly the box
        {{0, 0}, {0, 12}, {17, 0}},                     // corner triangle
        {{3, 1}, {20, 7}, {9, 19}},                     // slanted triangle
        {{10, 0}, {13, 20}, {0, 7}, {20, 7}, {7, 20}},  // pentagram: centre filled
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {20, 0}, {20, 20}, {0, 20}},  // wound twice
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {5, 15}, {15, 15}, {15, 5}, {5, 5}, {0, 20}},
        {{-5, -5}, {30, 2}, {-5, 9}, {30, 16}, {-5, 23}},  // zig-zag past the window
        {{4, 4}, {4, 4}, {4, 4}},                          // degenerate
        {{0, 0}, {25, 0}, {0, 0}},                         // flat
    };
    for (const auto& points : polygons) {
        SCOPED_TRACE(::testing::Message() << "polygon with " << points.size() << " points from "
                                          << points[0].x << "," << points[0].y);
        Region r;
        r.setPolygon(points);
        expectCoverage(r, polygonReference(points), {-10, -10, 40, 40});
    }
    // Polygons sharing an edge share no pixel and leave no gap.
    Region a, b;
    // The two triangles meet along the diagonal from (30,0) to (0,23). An empty intersection shows
    // that no pixel belongs to both, and a union equal to the whole box shows that none was
    // missed.
    a.setTriangle({0, 0}, {30, 0}, {0, 23});
    b.setTriangle({30, 0}, {30, 23}, {0, 23});
    Region both = a;
    both.intersect(b);
    EXPECT_TRUE(both.isEmpty());
    both = a;
    both.unite(b);
    EXPECT_EQ(both, Region(Rect{0, 0, 30, 23}));
}

TEST(Region, SetOperationsMatchPerPixelLogic) {
    Random random(7);
    auto randomShape = [&](Region& region) {
        const int kind = random.next(3);
        // The corners are drawn independently, so inverted boxes turn up as well. Braces evaluate
        // left to right, which fixes the draw each side gets.
        const Rect box{random.next(30) - 5, random.next(30) - 5, random.next(30) - 5,
                       random.next(30) - 5};
        if (kind == 0) region.setRect(box);
        if (kind == 1) region.setRoundRect(box, random.next(30), random.next(30));
        if (kind == 2) {
            std::vector<Point> points(3 + size_t(random.next(5)));
            for (Point& p : points) p = {random.next(36) - 6, random.next(36) - 6};
            region.setPolygon(points);
        }
    };
    const RegionOp ops[] = {RegionOp::Or, RegionOp::And, RegionOp::Xor, RegionOp::Diff};
    for (int round = 0; round < 300; ++round) {
        Region a, b;
        randomShape(a);
        randomShape(b);
        if (round % 5 == 0) {  // multi-span rows on both sides
            Region extra;
            randomShape(extra);
            // Xor removes the overlap, which can split a row: [0,10) with [3,6) leaves [0,3) and
            // [6,10).
            a.exclusiveOr(extra);
        }
        for (RegionOp op : ops) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " op " << int(op));
            Region viaInPlace = a;
            viaInPlace.combineWith(b, op);
            Region viaOut;
            Region::combine(viaOut, a, b, op);
            EXPECT_EQ(viaInPlace, viaOut);
            expectCoverage(viaOut,
                           [&](int x, int y) {
                               const bool inA = a.contains(x, y), inB = b.contains(x, y);
                               switch (op) {
                                   case RegionOp::Or:
                                       return inA || inB;
                                   case RegionOp::And:
                                       return inA && inB;
                                   case RegionOp::Xor:
                                       return inA != inB;
                                   case RegionOp::Diff:
                                       return inA && !inB;
                               }
                               return false;
                           },
                           {-8, -8, 34, 34});
        }
        Region clipped = a;
        clipped.intersect(Rect{3, 2, 17, 21});
        expectCoverage(
            clipped,
            [&](int x, int y) { return a.contains(x, y) && Rect{3, 2, 17, 21}.contains(x, y); },
            {-8, -8, 34, 34});
    }
}

TEST(Region, CombiningWithItselfAndTranslating) {
    Region r;
    r.setEllipse({0, 0, 12, 9});
    const Region original = r;
    // Operand and destination are the same object here, so a combine that overwrote its input
    // while still reading it would show up.
    r.unite(r);
    EXPECT_EQ(r, original);
    r.exclusiveOr(r);
    EXPECT_TRUE(r.isEmpty());
    r = original;
    r.translate(-3, 5);
    // A pixel of the moved region comes from three columns further right and five rows higher up:
    // (-3,5) was (0,0).
    for (int y = -2; y < 20; ++y)
        for (int x = -5; x < 15; ++x) EXPECT_EQ(r.contains(x, y), original.contains(x + 3, y - 5));
    EXPECT_EQ(r.bounds(), original.bounds().translated(-3, 5));
}

// Pixels named by their own position, so one comparison tells where each came from.
Bitmap32 coordinatePicture(int w, int h) {
    // Pixel (3,2) holds 0x00020003. Both coordinates must stay below 65536 to keep the values
    // unique.
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, Pixel(y) << 16 | Pixel(x));
    return b;
}

TEST(Region, FillAndCopyThroughClipToBothBitmaps) {
    Region r;
    r.setEllipse({-6, -4, 14, 12});  // hangs off the top-left
    // Wider but shorter than dst: columns 10 and 11 have nowhere to go, and row 9 of dst has no
    // source, so it keeps its old value even inside the region, which reaches down that far.
    const Bitmap32 src = coordinatePicture(12, 9);
    Bitmap32 dst(10, 10);
    dst.fill(0xAAAAAAAA);
    copyThroughRegion(dst, src, r);
    Bitmap32 filled(10, 10);
    filled.fill(0);
    fillRegion(filled, r, 0xFF123456);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool in = r.contains(x, y);
            EXPECT_EQ(dst.pixel(x, y), in && y < 9 ? Pixel(y) << 16 | Pixel(x) : 0xAAAAAAAA)
                << x << "," << y;
            EXPECT_EQ(filled.pixel(x, y), in ? 0xFF123456 : 0u) << x << "," << y;
        }
}

}  // namespace
}  // namespace glimmora::test

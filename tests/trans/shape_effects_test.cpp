// Effects 71-95: the ellipse and polygon reveals, step by step, against the
// shapes of their member tables worked out pixel by pixel without the rasteriser.
//
// The member shapes below are typed again from the design's tables, not copied
// from the production rows: they are the independent reference those rows are
// checked against, and are kept beside the per-step checksums for what those
// cannot do. A checksum was recorded from the code and only says that a step
// changed, so a row that was wrong when recorded stays wrong and green; this
// reference says whether each step is right and, when not, which member, step
// and pixel. It also runs at sizes and step counts the checksums do not (odd
// widths and heights among them), where the rows' rounding differs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "tests/trans/effect_pictures.h"
#include "tests/trans/shape_reference.h"
#include "trans/effect_catalogue.h"

namespace glimmora::test {
namespace {

using CoverFn = std::function<Cover(int, int)>;

// Ceil(a / b), b > 0, exactly.
int64_t ceilDiv(int64_t a, int64_t b) {
    return a / b + (a % b != 0 && a > 0 ? 1 : 0);
}

int roundEven(double v) {
    return int(std::nearbyint(v));
}

CoverFn unionOf(std::vector<Tri> tris) {
    return [tris](int x, int y) {
        Cover c = Cover::Outside;
        for (const Tri& t : tris) c = std::max(c, triangleCover(t, x, y));
        return c;
    };
}

// The shape of polygon member m at step i (i may be changed: member 11).
CoverFn polygonShape(int m, int64_t W, int64_t H, int64_t N, int& iStep) {
    int64_t i = iStep;
    const int64_t cx = W / 2, cy = H / 2, P = H * i, Q = W * i;
    const int64_t p1 = ceilDiv(P, N), q1 = ceilDiv(Q, N), p2 = ceilDiv(2 * P, N),
                  q2 = ceilDiv(2 * Q, N);
    const int64_t U = i * (W + H), V = (i - 1) * (W + H), u = ceilDiv(U, N), v = ceilDiv(V, N);
    switch (m) {
        case 1:
            return unionOf({{0, 0, 0, p2, q2, 0}});
        case 2:
            return unionOf({{W, 0, W, p2, W - q2, 0}});
        case 3:
            return unionOf({{W, H, W, H - p2, W - q2, H}});
        case 4:
            return unionOf({{0, H, 0, H - p2, q2, H}});
        case 5:
            return unionOf({{0, 0, cx, cy, q1, 0},
                            {0, H, cx, cy, 0, H - p1},
                            {W, H, cx, cy, W - q1, H},
                            {W, 0, cx, cy, W, p1}});
        case 6:
            return unionOf({{W, 0, cx, cy, W - q1, 0},
                            {0, 0, cx, cy, 0, p1},
                            {0, H, cx, cy, q1, H},
                            {W, H, cx, cy, W, H - p1}});
        case 7:
            if (4 * i <= N) return unionOf({{0, 0, cx, cy, ceilDiv(4 * Q, N), 0}});
            if (2 * i <= N) return unionOf({{W, 0, cx, cy, W, ceilDiv(H * (4 * i - N), N)}});
            if (4 * i <= 3 * N)
                return unionOf({{W, H, cx, cy, W - ceilDiv(W * (4 * i - 2 * N), N), H}});
            return unionOf({{0, H, cx, cy, 0, H - ceilDiv(H * (4 * i - 3 * N), N)}});
        case 8:
            if (4 * i <= N) return unionOf({{0, 0, cx, cy, 0, ceilDiv(4 * P, N)}});
            if (2 * i <= N) return unionOf({{0, H, cx, cy, ceilDiv(W * (4 * i - N), N), H}});
            if (4 * i <= 3 * N)
                return unionOf({{W, H, cx, cy, W, H - ceilDiv(H * (4 * i - 2 * N), N)}});
            return unionOf({{W, 0, cx, cy, W - ceilDiv(W * (4 * i - 3 * N), N), 0}});
        case 9: {
            const double a = double(i), hx = double(H) * i / N, wy = double(W) * i / N;
            const double b = a + std::numbers::pi / 2;
            return unionOf(
                {{cx, cy, roundEven(std::cos(a) * hx) + cx, roundEven(std::sin(a) * wy) + cx,
                  roundEven(std::cos(b) * hx) + cx, roundEven(std::sin(b) * wy) + cx}});
        }
        case 10:
            return unionOf({{0, 0, 0, H, q1, H - p1}, {W, H, W, 0, W - q1, p1}});
        case 11: {
            const int64_t c = ceilDiv(N, 2);
            if (c < i) iStep = int(i = N + 1);
            const int64_t a = ceilDiv(H * i, 3 * c), b = ceilDiv(W * i, 3 * c);
            std::vector<Tri> tris{{0, 0, 0, a, b, 0}};
            for (int64_t j = 0; j <= 6; ++j)
                for (int64_t k = 0; k <= 6; ++k) {
                    const int64_t x = W * j / 6, y = H * k / 6;
                    tris.push_back({x, y, x, y + a, x + b, y});
                }
            return unionOf(tris);
        }
        case 12:
            if (u <= W) return unionOf({{0, 0, 0, H, u, 0}});
            if (v <= W) return unionOf({{0, 0, 0, H, W, 0}});
            return unionOf({{W, 0, 0, H, W, ceilDiv(U - W * N, N)}});
        case 13:
            if (u <= H) return unionOf({{W, H, 0, H, W, H - u}});
            if (v <= H) return unionOf({{0, H, W, H, W, 0}});
            return unionOf({{W, 0, 0, H, W - ceilDiv(U - H * N, N), 0}});
        case 14:
            if (u <= W) return unionOf({{W, H, W, 0, W - u, H}});
            if (v <= W) return unionOf({{W, H, W, 0, 0, H}});
            return unionOf({{0, H, W, 0, 0, H - ceilDiv(U - W * N, N)}});
        case 15:
            if (u <= H) return unionOf({{0, 0, W, 0, 0, u}});
            if (v <= H) return unionOf({{W, 0, 0, 0, 0, H}});
            return unionOf({{0, H, W, 0, ceilDiv(U - H * N, N), H}});
        case 16:
            return unionOf({{0, 0, 0, p1, q1, 0},
                            {W, 0, W, p1, W - q1, 0},
                            {W, H, W, H - p1, W - q1, H},
                            {0, H, 0, H - p1, q1, H}});
        case 17:
            return unionOf({{cx, cy, cx, cy - p1, cx - q1, cy},
                            {cx, cy, cx, cy - p1, cx + q1, cy},
                            {cx, cy, cx, cy + p1, cx + q1, cy},
                            {cx, cy, cx, cy + p1, cx - q1, cy}});
        case 18:
            return unionOf({{0, 0, 0, p1, q1, 0}, {W, H, W, H - p1, W - q1, H}});
        case 19:
            return unionOf({{W, 0, W, p1, W - q1, 0}, {0, H, 0, H - p1, q1, H}});
    }
    return unionOf({});
}

struct Size {
    int w, h, n;
};

class PolygonMembers : public ::testing::TestWithParam<std::tuple<int, Size>> {};

// Every step shows the old picture with the new one revealed through the union of
// all shapes so far; the routine runs i = 0..N (member 11: until halfway).
TEST_P(PolygonMembers, RevealTheUnionOfTheirTrianglesStepByStep) {
    const auto [member, size] = GetParam();
    const auto [w, h, n] = size;
    const RecordedEffect r = recordEffect(firstEffectOf(DoPolygon) + member - 1, w, h, n, false);
    RevealMap revealed(w, h);
    size_t s = 0;
    for (int i = 0; i <= n; ++i, ++s) {
        ASSERT_LT(s, r.steps.size()) << "too few steps";
        revealed.add(polygonShape(member, w, h, n, i));
        const std::string diff = revealed.check(r.steps[s]);
        ASSERT_TRUE(diff.empty()) << "member " << member << " step " << s << diff;
    }
    EXPECT_EQ(s, r.steps.size());
}

INSTANTIATE_TEST_SUITE_P(AllMembers, PolygonMembers,
                         ::testing::Combine(::testing::Range(1, 20),
                                            ::testing::Values(Size{40, 30, 10}, Size{37, 23, 7},
                                                              Size{24, 41, 13})));

TEST(PolygonEdgeCases, Member1IsCompleteAtTheLastStep) {
    const RecordedEffect r = recordEffect(77, 64, 48, 9, false);
    ASSERT_EQ(r.steps.size(), 10u);
    EXPECT_EQ(r.steps.back(), codedPicture(kNewTag, 64, 48));
    EXPECT_NE(r.steps[8], codedPicture(kNewTag, 64, 48));
}

TEST(PolygonEdgeCases, Member11WithTenStepsEndsAtItsSixthStepAtTheSizeOfStep11) {
    const int w = 60, h = 36;
    const RecordedEffect r = recordEffect(87, w, h, 10, false);
    ASSERT_EQ(r.steps.size(), 7u);  // i = 0..6
    // Step 11's triangles have legs 11/15 of the picture: from every grid point.
    RevealMap expected(w, h);
    for (int i = 0; i <= 6; ++i) {
        int step = i;
        expected.add(polygonShape(11, w, h, 10, step));
        if (i == 6) {
            EXPECT_EQ(step, 11);
        }
    }
    EXPECT_EQ(expected.check(r.steps.back()), "");
    const Tri last{0, 0, 0, ceilDiv(h * 11, 15), ceilDiv(w * 11, 15), 0};
    EXPECT_EQ(triangleCover(last, 20, 5), Cover::Inside);
    EXPECT_EQ(r.steps.back().pixel(20, 5), codedPixel(kNewTag, 20, 5));
}

// --- Ellipses ---------------------------------------------------------------

int64_t closing(int64_t extent, int64_t i, int64_t N) {
    // max(0, extent − Ceil((i − 0.9·N)·(extent/N)·2)), exactly.
    return std::max<int64_t>(0, extent - ceilDiv((10 * i - 9 * N) * extent * 2, 10 * N));
}

// The shape of ellipse member m at step i; false when the step adds nothing.
bool ellipseShape(int m, int64_t W, int64_t H, int64_t N, int64_t i, CoverFn& shape) {
    const int64_t cx = W / 2, cy = H / 2, cw = ceilDiv(W, N), ch = ceilDiv(H, N);
    const auto box = [](RoundBox b) {
        return CoverFn([b](int x, int y) { return roundBoxCover(b, x, y); });
    };
    if (m == 2) {
        const int64_t l = roundEven((2.0 * N - 3.0 * i) / 3.0);
        const RoundBox e{cx - l * cw, cy - l * ch, cx + l * cw, cy + l * ch, W, H};
        shape = [e](int x, int y) {
            const Cover c = roundBoxCover(e, x, y);
            return c == Cover::Inside ? Cover::Outside : c == Cover::Outside ? Cover::Inside : c;
        };
        return true;
    }
    if (i == 0) return false;
    const int64_t p = i * cw;
    switch (m) {
        case 1:
            shape = box({cx - i * cw, cy - i * ch, cx + i * cw, cy + i * ch, W, H});
            break;
        case 3:
            shape = p <= W ? box({-p, 0, std::min(W, p), H + 1, W, H})
                           : box({-W, 0, W, H + 1, closing(W, i, N), closing(H, i, N)});
            break;
        case 4:
            shape = p <= W ? box({W - std::min(W, p), 0, W + p, H + 1, W, H})
                           : box({0, 0, 2 * W, H + 1, closing(W, i, N), closing(H, i, N)});
            break;
        case 5: {
            const int64_t H1 = H + 1, q = i * ceilDiv(H1, N);
            shape = q <= H1 ? box({0, -q, W + 1, std::min(H1, q), W, H1})
                            : box({0, -H1, W + 1, H1, closing(W, i, N), closing(H1, i, N)});
            break;
        }
        case 6:
            shape = p <= W ? box({0, H - std::min(H, i * ch), W + 1, H + i * ch, W, H})
                           : box({0, 0, W + 1, 2 * H, closing(W, i, N), closing(H, i, N)});
            break;
    }
    return true;
}

class EllipseMembers : public ::testing::TestWithParam<std::tuple<int, Size>> {};

TEST_P(EllipseMembers, RevealTheirShapesUntilDone) {
    const auto [member, size] = GetParam();
    const auto [w, h, n] = size;
    const RecordedEffect r = recordEffect(firstEffectOf(DoEllipse) + member - 1, w, h, n, false);
    // Done once i > N/1.5 (members 1, 2) or i > 1.5·N; that step is still painted.
    const int last = member <= 2 ? (2 * n) / 3 + 1 : (3 * n) / 2 + 1;
    ASSERT_EQ(int(r.steps.size()), last + 1);
    RevealMap revealed(w, h);
    for (int i = 0; i <= last; ++i) {
        CoverFn shape;
        if (ellipseShape(member, w, h, n, i, shape)) revealed.add(shape);
        const std::string diff = revealed.check(r.steps[size_t(i)]);
        ASSERT_TRUE(diff.empty()) << "member " << member << " step " << i << diff;
    }
    // The edge members close their corners: the whole picture is new at the end.
    if (member >= 3) {
        EXPECT_EQ(r.steps.back(), codedPicture(kNewTag, w, h));
    }
}

INSTANTIATE_TEST_SUITE_P(AllMembers, EllipseMembers,
                         ::testing::Combine(::testing::Range(1, 7),
                                            ::testing::Values(Size{40, 30, 10}, Size{37, 23, 7},
                                                              Size{24, 41, 30})));

TEST(EllipseEdgeCases, Member1WithThirtyStepsRunsTwentyTwoStepsTheFirstPaintingNothing) {
    const RecordedEffect r = recordEffect(71, 60, 40, 30, false);
    ASSERT_EQ(r.steps.size(), 22u);  // i = 0..21
    EXPECT_EQ(r.steps[0], codedPicture(kOldTag, 60, 40));
    EXPECT_NE(r.steps[1], codedPicture(kOldTag, 60, 40));
}

// Member 2's shape is a rounded rectangle with picture-sized corner ellipses.
// With N = 5 it is 48 × 36 at the first step (Round(10/3) = 3 steps of 8 × 6 each
// way from the centre), and the picture's corners lie outside its rounded corners.
TEST(EllipseEdgeCases, Member2RevealsTheFourCornersAtTheFirstStep) {
    const int w = 40, h = 30, n = 5;
    const RecordedEffect r = recordEffect(72, w, h, n, false);
    const Bitmap32& first = r.steps[0];
    EXPECT_EQ(first.pixel(0, 0), codedPixel(kNewTag, 0, 0));
    EXPECT_EQ(first.pixel(w - 1, 0), codedPixel(kNewTag, w - 1, 0));
    EXPECT_EQ(first.pixel(0, h - 1), codedPixel(kNewTag, 0, h - 1));
    EXPECT_EQ(first.pixel(w - 1, h - 1), codedPixel(kNewTag, w - 1, h - 1));
    EXPECT_EQ(first.pixel(w / 2, h / 2), codedPixel(kOldTag, w / 2, h / 2));
    EXPECT_EQ(first.pixel(w / 2, 0), codedPixel(kOldTag, w / 2, 0));
}

// Every step, also one that adds nothing, is a paced frame; the end is the new picture.
TEST(ShapeEffects, EveryStepWaitsOutItsFrameAndTheEndIsTheNewPicture) {
    for (int effect : {71, 73, 77, 85, 95}) {
        Bitmap32 screen = codedPicture(kOldTag, 20, 16);
        const Bitmap32 picture = codedPicture(kNewTag, 20, 16);
        VirtualClock clock;
        BitmapPool pool;
        TransitionState state;
        const int steps = playEffect(screen, picture, {effect, 6, 9, 1}, clock, pool, state);
        EXPECT_GT(steps, 1) << effect;
        EXPECT_EQ(clock.tickCount(), uint32_t(9 * steps)) << effect;
        EXPECT_EQ(screen, picture) << effect;
    }
}

}  // namespace
}  // namespace glimmora::test

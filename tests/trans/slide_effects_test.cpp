// Effects 1-22 checked pixel for pixel against their member rows, replayed by the
// reference of moving_reference.h, and the edge cases of the slide family.
//
// The member rows below are typed again from the design's tables, not copied
// from the production rows: they are the independent reference those rows are
// checked against, and are kept beside the per-step checksums for what those
// cannot do. A checksum was recorded from the code and only says that a step
// changed, so a row that was wrong when recorded stays wrong and green; this
// reference says whether each step is right and, when not, which member, step
// and pixel. It also runs at sizes and step counts the checksums do not (odd
// widths and heights among them), where the rows' rounding differs.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/trans/effect_pictures.h"
#include "tests/trans/moving_reference.h"

namespace glimmora::test {
namespace {

// The member rows: region (left, top, right, bottom); start (x0, y0); step (dx, dy); steps.
Pieces slideMember(int member, int W, int H, int N) {
    const double w = W, h = H, n = N;
    Pieces p;
    auto add = [&](int l, int t, int r, int b, double x0, double y0, double dx, double dy,
                   int steps = -1, bool old = false) {
        p.slides.push_back({l, t, r, b, x0, y0, dx, dy, steps < 0 ? N : steps, old});
    };
    const int hw = W / 2, hh = H / 2;
    const int q = N / 4;
    switch (member) {
        case 1:
            add(0, 0, W, H, -W, -H, w / n, h / n);
            break;
        case 2:
            add(0, 0, W, H, W, -H, -w / n, h / n);
            break;
        case 3:
            add(0, 0, W, H, W, H, -w / n, -h / n);
            break;
        case 4:
            add(0, 0, W, H, -W, H, w / n, -h / n);
            break;
        case 5:
            add(0, 0, W, H, -W, 0, w / n, 0);
            break;
        case 6:
            add(0, 0, W, H, W, 0, -w / n, 0);
            break;
        case 7:
            add(0, 0, W, H, 0, H, 0, -h / n);
            break;
        case 8:
            add(0, 0, W, H, 0, -H, 0, h / n);
            break;
        case 9:
            add(0, 0, hw, H, -hw, 0, w / n / 2, 0);
            add(hw, 0, W, H, hw, 0, -w / n / 2, 0);
            break;
        case 10:
            add(0, 0, hw, H, roundEven(w / n / 2), 0, -w / n / 2, 0, N, true);
            add(hw, 0, W, H, roundEven(-w / n / 2), 0, w / n / 2, 0, N, true);
            p.folds.push_back({double(hw - 1), 0, std::ceil(w / n / 2), h, N, w / n / 2, 0});
            p.folds.push_back({double(hw + 1), 0, -std::ceil(w / n / 2), h, N + 1, -w / n / 2, 0});
            break;
        case 11:
            add(0, 0, hw, hh, -hw, -hh, w / n / 2, h / n / 2);
            add(hw, 0, W, hh, hw, -hh, -w / n / 2, h / n / 2);
            add(0, hh, hw, H, -hw, hh, w / n / 2, -h / n / 2);
            add(hw, hh, W, H, hw, hh, -w / n / 2, -h / n / 2);
            break;
        case 12:
            add(0, 0, hw, hh, -hw, 0, w / n / 2, 0);
            add(hw, 0, W, hh, 0, -hh, 0, h / n / 2);
            add(0, hh, hw, H, 0, hh, 0, -h / n / 2);
            add(hw, hh, W, H, hw, 0, -w / n / 2, 0);
            break;
        case 13:
            for (int k = 1; k <= 5; ++k)
                add(W * (2 * k - 2) / 10, 0, W * (2 * k - 1) / 10, H, 0, -H, 0, h / n);
            for (int k = 1; k <= 5; ++k)
                add(W * (2 * k - 1) / 10, 0, W * 2 * k / 10, H, 0, H, 0, -h / n);
            break;
        case 14:
            for (int k = 1; k <= 10; ++k)
                add(W * (k - 1) / 10, 0, W * k / 10, H, 0, roundEven(0.75 * h * (k - 1) - k * h), 0,
                    h / n, (k - 1) * q + N);
            break;
        case 15:
            for (int k = 1; k <= 5; ++k)
                add(0, H * (2 * k - 2) / 10, W, H * (2 * k - 1) / 10, -W, 0, w / n, 0);
            for (int k = 1; k <= 5; ++k)
                add(0, H * (2 * k - 1) / 10, W, H * 2 * k / 10, W, 0, -w / n, 0);
            break;
        case 16:
            for (int k = 1; k <= 10; ++k)
                add(0, H * (k - 1) / 10, W, H * k / 10, roundEven(0.75 * w * (k - 1) - k * w), 0,
                    w / n, 0, (k - 1) * q + N);
            break;
        case 17:
            add(0, 0, hw, H, 0, -H, 0, h / n);
            add(hw, 0, W, H, 0, H, 0, -h / n);
            break;
        case 18:
            add(0, 0, W, hh, -W, 0, w / n, 0);
            add(0, hh, W, H, W, 0, -w / n, 0);
            break;
        case 19:
            for (int k = 1; k <= 10; ++k)
                add(0, H * (k - 1) / 10, roundEven(w - w * (0.1 * (k - 1))), H * k / 10,
                    roundEven(0.75 * w * (k - 1) - k * w), 0, w / n, 0, (k - 1) * q + N);
            for (int k = 1; k <= 10; ++k)
                add(roundEven(w * (0.1 * k)), H * (10 - k) / 10, W, H * (11 - k) / 10,
                    roundEven(w * k - 0.75 * w * (k - 1)), 0, -w / n, 0, (k - 1) * q + N);
            break;
        case 20:
            for (int k = 1; k <= 10; ++k)
                add(W * (k - 1) / 10, 0, W * k / 10, roundEven(h - h * (0.1 * (k - 1))), 0,
                    roundEven(0.75 * h * (k - 1) - k * h), 0, h / n, (k - 1) * q + N);
            for (int k = 1; k <= 10; ++k)
                add(W * (10 - k) / 10, roundEven(h * (0.1 * k)) - 1, W * (11 - k) / 10, H, 0,
                    roundEven(h * k - 0.75 * h * (k - 1)), 0, -h / n, (k - 1) * q + N);
            break;
        case 21:
            for (int k = 1; k <= 10; ++k)
                add(W * (k - 1) / 10, 0, W * k / 10, H, -std::ceil(w / 10), 0, w / 10 / n, 0);
            break;
        case 22:
            for (int k = 1; k <= 10; ++k)
                add(W * (k - 1) / 10, 0, W * k / 10, H, std::ceil(w / 10), 0, -(w / 10) / n, 0);
            break;
    }
    return p;
}

struct Size {
    int w, h, n;
};

class SlideMember : public ::testing::TestWithParam<std::tuple<int, Size>> {};

TEST_P(SlideMember, EveryStepMatchesItsRow) {
    const auto [member, size] = GetParam();
    const RecordedEffect recorded = recordEffect(member, size.w, size.h, size.n, false);
    const Pieces pieces = slideMember(member, size.w, size.h, size.n);
    expectEveryStepReplays(recorded, pieces, size.w, size.h);
}

INSTANTIATE_TEST_SUITE_P(AllMembers, SlideMember,
                         ::testing::Combine(::testing::Range(1, 23),
                                            ::testing::Values(Size{80, 40, 8}, Size{37, 23, 10},
                                                              Size{64, 48, 7})));

// The new picture's right 25, 50, 75, 100 columns enter at the left edge.
TEST(SlideEffects, SlideFromLeftPushesInQuarterByQuarter) {
    const RecordedEffect r = recordEffect(5, 100, 6, 4);
    ASSERT_EQ(r.steps.size(), 4u);
    for (int s = 1; s <= 4; ++s)
        for (int x = 0; x < 100; ++x) {
            const int shown = 25 * s;
            const Pixel want =
                x < shown ? codedPixel(kNewTag, 100 - shown + x, 3) : codedPixel(kOldTag, x, 3);
            ASSERT_EQ(r.steps[s - 1].pixel(x, 3), want) << "step " << s << " x " << x;
        }
}

// With N a multiple of 4 (and sizes that divide evenly) every staggered piece lands
// at home on the last step; with N = 10 some stop short and the final copy finishes.
TEST(SlideEffects, StaggeredMembersLandExactlyWhenStepsAreAMultipleOfFour) {
    const Bitmap32 newPicture = codedPicture(kNewTag, 80, 40);
    for (int member : {14, 16, 19, 20}) {
        const RecordedEffect exact = recordEffect(member, 80, 40, 8, false);
        EXPECT_EQ(exact.steps.back(), newPicture) << "member " << member;
        const RecordedEffect shortOf = recordEffect(member, 80, 40, 10, false);
        EXPECT_NE(shortOf.steps.back(), newPicture) << "member " << member;
        EXPECT_EQ(recordEffect(member, 80, 40, 10).final, newPicture) << "member " << member;
    }
}

// Door Open paints the old halves from the picture taken at the start, whatever
// the screen shows later.
TEST(SlideEffects, DoorOpenTakesTheOldHalvesFromTheStart) {
    Bitmap32 screen = codedPicture(kOldTag, 41, 10);
    const Bitmap32 picture = codedPicture(kNewTag, 41, 10);
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransNoFinalCopy = true;
    int step = 0;
    std::vector<Bitmap32> steps;
    playEffect(screen, picture, {10, 8, 9, 1}, clock, pool, state, [&](const Bitmap32&) {
        // Scribble over the screen after each step: the next step must not pick it up.
        steps.push_back(screen);
        if (++step < 8) screen.fillRect({0, 0, 41, 10}, 0xFFFFFFFF);
    });
    ASSERT_GE(steps.size(), 2u);
    // Step 2 with W = 41, N = 8 (half-step 2.5625): the left half starts at offset
    // Round(2.5625) = 3 and is at -2.125, drawn 2 pixels left; the right half is at
    // +2.125, drawn 2 pixels right. Every pixel comes from the old picture of the start,
    // except where this step's folds, [15, 18) and [22, 25), reveal the new one.
    const Bitmap32& s2 = steps[1];
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 15; ++x) ASSERT_EQ(s2.pixel(x, y), codedPixel(kOldTag, x + 2, y));
        for (int x = 25; x < 41; ++x) ASSERT_EQ(s2.pixel(x, y), codedPixel(kOldTag, x - 2, y));
    }
}

}  // namespace
}  // namespace glimmora::test

// Effects 65-70: the line drops, Box Out and Box In, step by step.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/trans/effect_pictures.h"
#include "trans/effect_catalogue.h"

namespace glimmora::test {
namespace {

// Members 1 and 2 move a line of columns across the width, 3 and 4 a line of rows down or up the
// height; the odd ones start from the left or top edge, the even ones from the far edge.
struct LineDropCase {
    int member, w, h, n;
};

class LineDrop : public ::testing::TestWithParam<LineDropCase> {};

// After step s the front sits at Round(s·W/N) from its edge (Round(s·H/N) for the
// rows): the revealed side shows the new picture in place, the rest repeats the
// front line. The last step paints nothing and the final copy completes.
TEST_P(LineDrop, FrontLineIsStretchedOverTheUnrevealedSide) {
    const auto [member, w, h, n] = GetParam();
    const RecordedEffect r = recordEffect(firstEffectOf(DoLineDrop) + member - 1, w, h, n);
    // There is one recorded step fewer than n, so step s is found at steps[s - 1] and s stops
    // before n.
    ASSERT_EQ(int(r.steps.size()), n - 1);
    for (int s = 1; s < n; ++s) {
        const bool columns = member <= 2;
        const int extent = columns ? w : h;
        const int advance = int(std::nearbyint(s * double(extent) / n));
        const bool fromStart = member == 1 || member == 3;
        // From the far edge the whole difference is rounded, not the advance. For width 37 and n =
        // 5, step 1 gives Round(37 - 7.4) = 30. The two ways part on halves: 5 - 2.5 rounds to 2,
        // but 5 - Round(2.5) is 3.
        const int front =
            fromStart ? advance : int(std::nearbyint(extent - s * double(extent) / n));
        Bitmap32 expected(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int along = columns ? x : y;
                const bool revealed = fromStart ? along < front : along >= front;
                // Clamping the source line to the front gives the stretch: with front 7 from the
                // left, columns 0 to 6 come from themselves and columns 7 to 36 all from column 7.
                // The old picture is gone from the first step on, so its tag does not occur here.
                const int from = revealed ? along : front;
                expected.setPixel(
                    x, y, columns ? codedPixel(kNewTag, from, y) : codedPixel(kNewTag, x, from));
            }
        const std::string diff = compareScreens(r.steps[s - 1], expected);
        ASSERT_TRUE(diff.empty()) << "step " << s << diff;
    }
    EXPECT_EQ(r.final, codedPicture(kNewTag, w, h));
}

// An extent of 100 in 4 steps lands on whole pixels (25, 50, 75); 37 and 29 in 5 steps make the
// rounding count.
INSTANTIATE_TEST_SUITE_P(AllMembers, LineDrop,
                         ::testing::Values(LineDropCase{1, 100, 8, 4}, LineDropCase{2, 100, 8, 4},
                                           LineDropCase{3, 8, 100, 4}, LineDropCase{4, 8, 100, 4},
                                           LineDropCase{1, 37, 5, 5}, LineDropCase{2, 37, 5, 5},
                                           LineDropCase{3, 5, 29, 5}, LineDropCase{4, 5, 29, 5}));

// The box of half-width f is (W/2 - f, H/2 - g, W/2 + f, H/2 + g), g = Round(f·H/W).
Rect box(int w, int h, int f) {
    // Halves go to the even number: in 40 x 30 a half-width of 10 gives 7.5, so g is 8.
    const int g = int(std::nearbyint(f * double(h) / w));
    // The middle is cut to a whole pixel, so an odd width of 41 is centred on 20 and the box may
    // pass the edges on one side before the other.
    return {w / 2 - f, h / 2 - g, w / 2 + f, h / 2 + g};
}

// Both pictures stay in place and the box only chooses between them. It may reach beyond the
// picture, since only pixels inside w x h are looked up.
Bitmap32 boxScreen(int w, int h, const Rect& inner, Pixel innerTag, Pixel outerTag) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, codedPixel(inner.contains(x, y) ? innerTag : outerTag, x, y));
    return b;
}

struct BoxCase {
    int w, h, n, d;  // d: the growth per side and step
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, BoxOutGrowsByItsStepUntilItPassesTheEdges) {
    const auto [w, h, n, d] = GetParam();
    const RecordedEffect r = recordEffect(firstEffectOf(DoBoxOut), w, h, n);
    // The step count comes from the half-width divided by d, rounded up, and not from n: 40 wide
    // with d = 5 takes 4 steps though n is 8, and 41 wide with d = 6 takes Ceil(20 / 6) = 4.
    ASSERT_EQ(int(r.steps.size()), (w / 2 + d - 1) / d);
    for (size_t s = 1; s <= r.steps.size(); ++s) {
        // For 41 x 31 the half-widths are 6, 12, 18 and 24; the last box is (-4, -3, 44, 33) and
        // covers the whole picture.
        const std::string diff = compareScreens(
            r.steps[s - 1], boxScreen(w, h, box(w, h, int(s) * d), kNewTag, kOldTag));
        ASSERT_TRUE(diff.empty()) << "step " << s << diff;
    }
}

TEST_P(Boxes, BoxInShrinksTheOldPictureIntoTheMiddle) {
    const auto [w, h, n, d] = GetParam();
    const RecordedEffect r = recordEffect(firstEffectOf(DoBoxIn), w, h, n);
    ASSERT_EQ(int(r.steps.size()), (w / 2 + d - 1) / d);
    for (size_t s = 1; s <= r.steps.size(); ++s) {
        // The first step still has the full half-width. On 40 x 30 that leaves the old picture
        // whole, while on 41 x 31 the box (0, 0, 40, 30) already uncovers the last column and row.
        // The last step keeps a small box, f = 20 - 3·6 = 2 in the odd case, which the final copy
        // removes.
        const int f = w / 2 - int(s - 1) * d;
        const std::string diff =
            compareScreens(r.steps[s - 1], boxScreen(w, h, box(w, h, f), kOldTag, kNewTag));
        ASSERT_TRUE(diff.empty()) << "step " << s << diff;
    }
    EXPECT_EQ(r.final, codedPicture(kNewTag, w, h));
}

// The sizes cover an even picture, an odd one whose half-width d does not divide, and more steps
// asked for than there are pixels to grow.
INSTANTIATE_TEST_SUITE_P(Sizes, Boxes,
                         ::testing::Values(BoxCase{40, 30, 8, 5}, BoxCase{41, 31, 6, 6},
                                           BoxCase{40, 30, 100, 1}));

TEST(Boxes, BoxOutFirstRectangleAt800x600) {
    Bitmap32 screen(800, 600);
    screen.fill(0xFF000000);
    Bitmap32 picture(800, 600);
    picture.fill(0xFFFFFFFF);
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    Rect firstBox;
    int steps = 0;
    playEffect(screen, picture, {69, 200, 9, 1}, clock, pool, state, [&](const Bitmap32& s) {
        if (++steps > 1) return;
        // The bounds start inside out, so the first white pixel sets all four; without one they
        // would stay that way and fail the comparison.
        firstBox = {800, 600, 0, 0};
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (s.pixel(x, y) == 0xFFFFFFFF)
                    firstBox = {std::min(firstBox.left, x), std::min(firstBox.top, y),
                                std::max(firstBox.right, x + 1), std::max(firstBox.bottom, y + 1)};
    });
    // The half-width 4 gives g = 4·600/800 = 3 around the middle (400, 300). Growing by 4 up to
    // 400 then takes the 100 steps checked next, though 200 were asked for.
    EXPECT_EQ(firstBox, (Rect{396, 297, 404, 303}));
    EXPECT_EQ(steps, 100);
}

}  // namespace
}  // namespace glimmora::test

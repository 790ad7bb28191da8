// Effects 115-120: crossfade, fade to black and the fade unfolds, checked on
// plain-coloured pictures against exactly rounded blends.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/trans/effect_pictures.h"
#include "trans/fade_blend.h"

namespace glimmora::test {
namespace {

constexpr Pixel kOld = 0xFF10C030;
constexpr Pixel kNew = 0xFFF0209A;

// under·(255 − a)/255 + over·a/255 per colour channel, rounded to the nearest level.
Pixel mix(Pixel under, Pixel over, int a) {
    Pixel out = 0xFF000000;
    for (int shift : {0, 8, 16}) {
        const int u = int(under >> shift) & 0xFF, o = int(over >> shift) & 0xFF;
        const int v = int(std::lround((u * (255 - a) + o * a) / 255.0));
        out |= Pixel(v) << shift;
    }
    return out;
}

Bitmap32 plain(int w, int h, Pixel p) {
    Bitmap32 b(w, h);
    b.fill(p);
    return b;
}

std::vector<Bitmap32> playSteps(int effect, int w, int h, int n, Pixel oldColour = kOld,
                                Pixel newColour = kNew) {
    Bitmap32 screen = plain(w, h, oldColour);
    const Bitmap32 picture = plain(w, h, newColour);
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransNoFinalCopy = true;
    std::vector<Bitmap32> steps;
    playEffect(screen, picture, {effect, n, 9, 1}, clock, pool, state,
               [&](const Bitmap32& s) { steps.push_back(s); });
    return steps;
}

TEST(Crossfade, With200StepsBlendsIn84StepsOfThreeLevels) {
    const auto steps = playSteps(115, 8, 4, 200);
    ASSERT_EQ(steps.size(), 84u);
    for (size_t k = 0; k < steps.size(); ++k)
        ASSERT_EQ(steps[k].pixel(5, 2), mix(kOld, kNew, 3 * int(k + 1))) << "v = " << 3 * (k + 1);
}

TEST(Crossfade, MoreThan765StepsGive254StepsOfOneLevel) {
    for (int n : {766, 1000, 5000}) {
        const auto steps = playSteps(115, 4, 2, n);
        ASSERT_EQ(steps.size(), 254u) << n;
        EXPECT_EQ(steps[0].pixel(0, 0), mix(kOld, kNew, 1));
        EXPECT_EQ(steps[253].pixel(3, 1), mix(kOld, kNew, 254));
    }
}

TEST(FadeToBlack, OldFadesOutToBlackThenNewFadesIn) {
    // N = 765: d = 1, so step v is v.
    const auto steps = playSteps(116, 4, 2, 765);
    ASSERT_EQ(steps.size(), 254u);
    const Pixel black = 0xFF000000;
    EXPECT_EQ(steps[0].pixel(0, 0), mix(black, kOld, 253));
    EXPECT_EQ(steps[125].pixel(0, 0), mix(black, kOld, 3));    // v = 126: old at 3/255
    EXPECT_EQ(steps[126].pixel(0, 0), black);                  // v = 127: new at 0
    EXPECT_EQ(steps[128].pixel(0, 0), mix(black, kNew, 4));    // v = 129: new at 4/255
    EXPECT_EQ(steps[253].pixel(1, 1), mix(black, kNew, 254));  // v = 254
}

TEST(Fades, ATranslucentNewPictureIsMadeOpaqueFirst) {
    const auto steps = playSteps(115, 4, 2, 200, kOld, 0x00F0209A);
    EXPECT_EQ(steps[0].pixel(0, 0), mix(kOld, kNew, 3));
}

// The fade unfolds: with W = 100 and N = 10 the strip and the band move 10 pixels
// a step: after step k the new picture covers x < 10k and the band [10k, 10k + 10)
// shows it over the old one at Ceil((9 − c)·255/9), c the band's own column.
int rampDown(int c, int width) {
    return width == 1 ? 255 : (255 * (width - 1 - c) + width - 2) / (width - 1);
}

struct UnfoldCase {
    int effect;
    bool vertical;
};

class FadeUnfoldForward : public ::testing::TestWithParam<UnfoldCase> {};

TEST_P(FadeUnfoldForward, BandRunsAheadOfTheRevealedPart) {
    const auto [effect, vertical] = GetParam();
    const int w = vertical ? 6 : 100, h = vertical ? 100 : 6;
    const auto steps = playSteps(effect, w, h, 10);
    ASSERT_EQ(steps.size(), 10u);
    for (int k = 1; k <= 10; ++k)
        for (int along = 0; along < 100; ++along) {
            const Pixel expected = along < 10 * k ? kNew
                                   : along < 10 * k + 10
                                       ? mix(kOld, kNew, rampDown(along - 10 * k, 10))
                                       : kOld;
            const int x = vertical ? 3 : along, y = vertical ? along : 3;
            ASSERT_EQ(steps[size_t(k - 1)].pixel(x, y), expected)
                << "step " << k << " at " << along;
        }
}

INSTANTIATE_TEST_SUITE_P(LeftAndUp, FadeUnfoldForward,
                         ::testing::Values(UnfoldCase{117, false}, UnfoldCase{119, true}));

// From the right (or the bottom) with W = 100 and N = 20: strip and band move 5
// pixels a step; after step k the new picture covers x ≥ 100 − 5k and the band
// [90 − 5k, 100 − 5k) rises from transparent to opaque. At step 19 the band is
// cut by the left edge and its visible part is the opaque end of the ramp.
class FadeUnfoldBackward : public ::testing::TestWithParam<UnfoldCase> {};

TEST_P(FadeUnfoldBackward, BandRunsAheadAndIsCutAtTheFarEdge) {
    const auto [effect, vertical] = GetParam();
    const int w = vertical ? 4 : 100, h = vertical ? 100 : 4;
    const auto steps = playSteps(effect, w, h, 20);
    ASSERT_EQ(steps.size(), 21u);  // the strip has N + 1 steps
    for (int k = 1; k <= 21; ++k)
        for (int along = 0; along < 100; ++along) {
            const int bandLeft = 90 - 5 * k;
            const Pixel expected = along >= 100 - 5 * k ? kNew
                                   : along >= bandLeft && k <= 20
                                       ? mix(kOld, kNew, rampDown(9 - (along - bandLeft), 10))
                                       : kOld;
            const int x = vertical ? 1 : along, y = vertical ? along : 1;
            ASSERT_EQ(steps[size_t(k - 1)].pixel(x, y), expected)
                << "step " << k << " at " << along;
        }
}

INSTANTIATE_TEST_SUITE_P(RightAndBottom, FadeUnfoldBackward,
                         ::testing::Values(UnfoldCase{118, false}, UnfoldCase{120, true}));

// A picture of 10 pixels or less across gives a band one pixel wide: fully opaque.
TEST(FadeUnfold, AOnePixelBandIsOpaque) {
    const auto steps = playSteps(117, 8, 3, 4);  // cw = 2, band 1 pixel at x = 2
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0].pixel(2, 0), kNew);
    EXPECT_EQ(steps[0].pixel(3, 0), kOld);
}

TEST(FadeBlend, RowBlendsAreExactlyRoundedAndKeepTheUnderAlpha) {
    std::vector<Pixel> under(300), over(300), out(300);
    std::vector<uint8_t> ramp(300);
    for (int i = 0; i < 300; ++i) {
        under[i] = Pixel(0x80000000u | (i * 2654435761u & 0xFFFFFF));
        over[i] = Pixel(0xFF000000u | (i * 40503u & 0xFFFFFF));
        ramp[i] = uint8_t(i * 7);
    }
    for (int a = 0; a <= 255; ++a) {
        blendRowKeepAlpha(out.data(), under.data(), over.data(), 300, uint32_t(a));
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(out[i], (mix(under[i], over[i], a) & 0xFFFFFF) | 0x80000000u)
                << a << " " << i;
    }
    blendRowRamp(out.data(), under.data(), over.data(), ramp.data(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(out[i], (mix(under[i], over[i], ramp[i]) & 0xFFFFFF) | 0x80000000u) << i;
    fadeFromBlackRow(out.data(), over.data(), 300, 77);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(out[i], mix(0xFF000000, over[i], 77)) << i;
}

// A whole frame goes through the wide stores that bypass the cache; an odd count
// leaves a tail for the narrower loops.
TEST(FadeBlend, AWholeFrameBlendIsExactToTheLastPixel) {
    Bitmap32 under(641, 480), over(641, 480), out(641, 480);
    const size_t count = under.pixelCount();
    for (size_t i = 0; i < count; ++i) {
        under.bits()[i] = Pixel(0x40000000u | (i * 2654435761u & 0xFFFFFF));
        over.bits()[i] = Pixel(0xFF000000u | (i * 40503u & 0xFFFFFF));
    }
    for (const int a : {1, 128, 254}) {
        blendRowKeepAlpha(out.bits(), under.bits(), over.bits(), count, uint32_t(a));
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(out.bits()[i],
                      (mix(under.bits()[i], over.bits()[i], a) & 0xFFFFFF) | 0x40000000u)
                << a << " " << i;
    }
}

}  // namespace
}  // namespace glimmora::test

// Effects 71-120 as a whole: every one ends with the new picture, on any picture
// size and step count, and stops at the next step when asked to.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/trans/effect_pictures.h"

namespace glimmora::test {
namespace {

// Picture width and height in pixels, then the step count passed to the effect.
struct Play {
    int w, h, n;
};

class ShapeFamilies : public ::testing::TestWithParam<Play> {};

TEST_P(ShapeFamilies, EveryEffectEndsWithTheNewPicture) {
    const auto [w, h, n] = GetParam();
    for (int effect = 71; effect <= 120; ++effect) {
        const RecordedEffect r = recordEffect(effect, w, h, n);
        ASSERT_EQ(r.final, shownPicture(effect, w, h)) << "effect " << effect;
        // With n = 17, d = 45 and the levels 45 to 225 give 254 / 45 = 5 steps. With n = 1000 the
        // division yields 0, so d is raised to 1 and 254 steps are expected. With n = 2, d = 382
        // and no step is expected, which is why these two effects are exempt from the non-empty
        // check.
        if (effect == 115 || effect == 116) {
            // Levels v = d, 2d, ... below 255 with d = 765 div N: none for N <= 3.
            ASSERT_EQ(int(r.steps.size()), 254 / std::max(1, 765 / n)) << "effect " << effect;
        } else {
            ASSERT_FALSE(r.steps.empty()) << "effect " << effect;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShapeFamilies,
                         ::testing::Values(Play{1, 1, 1}, Play{1, 7, 3}, Play{9, 1, 5},
                                           Play{3, 2, 1000}, Play{17, 11, 1}, Play{64, 48, 2},
                                           Play{33, 21, 17}));

TEST(ShapeFamilies, ASkipStopsTheEffectAtItsNextStepAndTheNewPictureIsShown) {
    for (int effect = 71; effect <= 120; ++effect) {
        Bitmap32 screen = codedPicture(kOldTag, 40, 30);
        const Bitmap32 picture = codedPicture(kNewTag, 40, 30);
        VirtualClock clock;
        BitmapPool pool;
        // Created anew for each effect, so a TransSkip set during one run cannot cut the next one
        // short.
        TransitionState state;
        int painted = 0;
        playEffect(screen, picture, {effect, 20, 9, 1}, clock, pool, state, [&](const Bitmap32&) {
            // Set from inside the second step's callback; a third callback would raise painted to
            // 3 and fail the count below.
            if (++painted == 2) state.TransSkip = true;
        });
        EXPECT_EQ(painted, 2) << "effect " << effect;
        EXPECT_EQ(screen, shownPicture(effect, 40, 30)) << "effect " << effect;
    }
}

TEST(ShapeFamilies, AnAbortWithoutFinalCopyLeavesTheHalfFinishedScreen) {
    for (int effect : {71, 85, 98, 101, 107, 115, 117}) {
        Bitmap32 screen = codedPicture(kOldTag, 40, 30);
        const Bitmap32 picture = codedPicture(kNewTag, 40, 30);
        VirtualClock clock;
        BitmapPool pool;
        TransitionState state;
        // Without this the final copy could cover the half-finished screen that is compared below.
        state.TransNoFinalCopy = true;
        Bitmap32 atAbort;
        int painted = 0;
        playEffect(screen, picture, {effect, 20, 9, 1}, clock, pool, state, [&](const Bitmap32& s) {
            // Effect 115 has the levels 38 to 228 at 20 steps, six in all, so its third step still
            // falls mid-run.
            if (++painted == 3) {
                state.TransAbort = true;
                atAbort = s;
            }
        });
        EXPECT_EQ(screen, atAbort) << "effect " << effect;
        EXPECT_NE(screen, picture) << "effect " << effect;
    }
}

}  // namespace
}  // namespace glimmora::test

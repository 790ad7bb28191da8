// The contract every one of the 120 effects keeps with the transition context,
// at an even and an odd size: after the final copy only the new picture shows;
// a TransSkip stops the effect at once and the final copy still completes the
// picture; TransAbort with TransNoFinalCopy leaves the half-finished screen.

#include <gtest/gtest.h>

#include <tuple>

#include "tests/trans/effect_pictures.h"
#include "trans/effect_catalogue.h"

namespace glimmora::test {
namespace {

struct ContractSize {
    int w, h, n;
};

// Plays the effect; raise(state, painted) runs after every painted step with the
// number of steps painted so far.
struct Played {
    int steps = 0;
    Bitmap32 lastStep;  // the screen after the last painted step
    Bitmap32 screen;    // the screen at the end
};

template <typename Raise>
Played play(int effect, const ContractSize& s, bool finalCopy, Raise raise) {
    Bitmap32 screen = codedPicture(kOldTag, s.w, s.h);
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransNoFinalCopy = !finalCopy;
    Played played;
    playEffect(screen, codedPicture(kNewTag, s.w, s.h), {effect, s.n, 9, 1}, clock, pool, state,
               [&](const Bitmap32& shown) {
                   ++played.steps;
                   played.lastStep = shown;
                   raise(state, played.steps);
               });
    played.screen = screen;
    return played;
}

class EffectContract : public ::testing::TestWithParam<std::tuple<int, ContractSize>> {
  protected:
    int effect() const { return std::get<0>(GetParam()); }
    const ContractSize& size() const { return std::get<1>(GetParam()); }
};

TEST_P(EffectContract, AfterTheFinalCopyOnlyTheNewPictureShows) {
    const Played played = play(effect(), size(), true, [](TransitionState&, int) {});
    EXPECT_EQ(compareScreens(played.screen, shownPicture(effect(), size().w, size().h)), "");
}

TEST_P(EffectContract, ASkipAfterTheFirstStepEndsTheEffectAndTheFinalCopyCompletesIt) {
    const Played full = play(effect(), size(), false, [](TransitionState&, int) {});
    const Played skipped = play(effect(), size(), true, [](TransitionState& state, int painted) {
        if (painted == 1) state.TransSkip = true;
    });
    EXPECT_LE(skipped.steps, std::min(full.steps, 2));
    EXPECT_EQ(compareScreens(skipped.screen, shownPicture(effect(), size().w, size().h)), "");
}

TEST_P(EffectContract, AnAbortWithoutFinalCopyLeavesTheHalfFinishedPicture) {
    const Played full = play(effect(), size(), false, [](TransitionState&, int) {});
    const int abortAt = std::max(1, full.steps / 2);
    const Played aborted = play(effect(), size(), false, [&](TransitionState& state, int painted) {
        if (painted == abortAt) state.TransAbort = true;
    });
    if (full.steps == 0) {
        EXPECT_EQ(aborted.screen, codedPicture(kOldTag, size().w, size().h));
        return;
    }
    EXPECT_EQ(aborted.steps, abortAt);
    EXPECT_EQ(compareScreens(aborted.screen, aborted.lastStep), "");
    if (abortAt < full.steps) {
        EXPECT_NE(aborted.screen, shownPicture(effect(), size().w, size().h))
            << "stopped at step " << abortAt << " of " << full.steps;
    }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectContract,
                         ::testing::Combine(::testing::Range(1, kEffectCount + 1),
                                            ::testing::Values(ContractSize{64, 48, 16},
                                                              ContractSize{203, 117, 37})),
                         [](const ::testing::TestParamInfo<std::tuple<int, ContractSize>>& info) {
                             const ContractSize& s = std::get<1>(info.param);
                             return "Effect" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::to_string(s.w) + "x" + std::to_string(s.h);
                         });

}  // namespace
}  // namespace glimmora::test

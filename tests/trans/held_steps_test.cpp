// A target that holds steps gets each step's copies as soon as the step is
// computed and shows the step when it is due: the screens shown and the times
// they are shown at are those of a target that shows every copy at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/blit.h"
#include "core/clock.h"
#include "tests/trans/effect_pictures.h"
#include "trans/headless_surface.h"
#include "trans/transition_context.h"
#include "trans/zoom_stretch.h"

namespace glimmora::test {
namespace {

// Copies go into a staging picture; showStep() puts it on the screen.
class HoldingSurface final : public Surface {
  public:
    HoldingSurface(Bitmap32& screen, Clock& clock)
        : screen_(screen), staged_(screen), clock_(clock) {}
    void draw(const Bitmap32& picture, const Rect& src, const Rect& dst) override {
        if (throwAtStep == int(shown.size()) && ++copiesInThrowingStep == 2)
            throw std::runtime_error("copy failed");
        copies.push_back({int(shown.size()), clock_.tickCount()});
        stretch_.draw(staged_, dst, picture, src);
        if (!holding_) screen_ = staged_;
    }
    void grab(Bitmap32& into) override { copyRect(into, into.bounds(), screen_, into.bounds()); }
    bool holdsSteps() const override { return true; }
    void holdStep() override {
        holding_ = true;
        ++held;
    }
    void showStep() override {
        holding_ = false;
        screen_ = staged_;
        shown.push_back(screen_);
        showTicks.push_back(clock_.tickCount());
    }

    std::vector<Bitmap32> shown;  // the screen at each showStep()
    std::vector<uint32_t> showTicks;
    struct Copy {
        int step;  // 0-based
        uint32_t tick;
    };
    std::vector<Copy> copies;
    int held = 0;
    int throwAtStep = -1;  // the 0-based step whose second copy throws
    int copiesInThrowingStep = 0;

  private:
    Bitmap32& screen_;
    Bitmap32 staged_;
    Clock& clock_;
    NearestStretch stretch_;
    bool holding_ = false;
};

constexpr int kW = 48, kH = 36, kSteps = 12;

struct Played {
    std::vector<Bitmap32> steps;  // the screen after each step
    std::vector<uint32_t> stepTicks;
    Bitmap32 final;
};

Played playShowingAtOnce(int effect) {
    Played played;
    played.final = codedPicture(kOldTag, kW, kH);
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransSteps = kSteps;
    HeadlessSurface surface(played.final);
    surface.onStep = [&](const Bitmap32& screen) {
        played.steps.push_back(screen);
        played.stepTicks.push_back(clock.tickCount());
    };
    TransitionContext(effect, surface, codedPicture(kNewTag, kW, kH), 9, state, clock, pool, 5)
        .Execute();
    return played;
}

// The same play on a holding surface; throwAtStep as in HoldingSurface.
struct PlayedHeld {
    Bitmap32 screen = codedPicture(kOldTag, kW, kH);
    VirtualClock clock;
    HoldingSurface surface{screen, clock};

    explicit PlayedHeld(int effect, int throwAtStep = -1) {
        BitmapPool pool;
        TransitionState state;
        state.TransSteps = kSteps;
        surface.throwAtStep = throwAtStep;
        TransitionContext(effect, surface, codedPicture(kNewTag, kW, kH), 9, state, clock, pool, 5)
            .Execute();
    }
};

TEST(HeldSteps, ShowTheSameScreensAtTheSameTimesWithTheCopiesMadeAhead) {
    // A slide (one copy a step), an ellipse (a batch of rows), the crossfade
    // (whole frames handed over) and a zoom.
    for (const int effect : {5, 71, 115, 103}) {
        SCOPED_TRACE(effect);
        const Played reference = playShowingAtOnce(effect);
        PlayedHeld held(effect);
        HoldingSurface& surface = held.surface;

        ASSERT_EQ(surface.shown.size(), reference.steps.size());
        EXPECT_EQ(surface.held, int(surface.shown.size()));
        for (size_t k = 0; k < surface.shown.size(); ++k) {
            EXPECT_EQ(surface.shown[k], reference.steps[k]) << "step " << k;
            EXPECT_EQ(surface.showTicks[k], reference.stepTicks[k]) << "step " << k;
        }
        EXPECT_EQ(held.screen, reference.final);
        // Every copy of a step is made when the step before is shown, a frame
        // before its own step is shown (the final copy, after the last frame,
        // left out).
        surface.copies.pop_back();
        for (const HoldingSurface::Copy& c : surface.copies) {
            ASSERT_LT(size_t(c.step), surface.showTicks.size());
            EXPECT_EQ(c.tick, c.step == 0 ? 0 : surface.showTicks[size_t(c.step) - 1])
                << "step " << c.step;
            if (c.step > 0) {
                EXPECT_LT(c.tick, surface.showTicks[size_t(c.step)]);
            }
        }
    }
}

TEST(HeldSteps, AStepThatFailsStillShowsWhatItCopied) {
    // Effect 10 makes four copies a step; the third step's second copy fails,
    // which ends the transition without its final copy.
    const Played reference = playShowingAtOnce(10);
    PlayedHeld held(10, 2);
    const HoldingSurface& surface = held.surface;
    ASSERT_EQ(surface.shown.size(), 3u);
    EXPECT_EQ(surface.shown[1], reference.steps[1]);
    // The failed step's first copy reached the screen.
    EXPECT_NE(surface.shown[2], surface.shown[1]);
    EXPECT_EQ(held.screen, surface.shown[2]);
}

}  // namespace
}  // namespace glimmora::test

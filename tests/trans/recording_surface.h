#pragma once
// A surface that keeps a screen like the headless one and also writes down every
// copy made onto it: which picture, from where, to where. Effects whose steps are
// a few rectangles are checked on these records.

#include <vector>

#include "core/bitmap_pool.h"
#include "core/blit.h"
#include "core/clock.h"
#include "trans/surface.h"
#include "trans/transition_context.h"
#include "trans/transition_state.h"

namespace glimmora::test {

class RecordingSurface final : public Surface {
  public:
    struct Draw {
        const Bitmap32* picture;
        Rect src, dst;
        int step;  // the step it belongs to (0-based); the final copy has the last step + 1
    };

    explicit RecordingSurface(Bitmap32& screen) : screen_(screen) {}
    void draw(const Bitmap32& picture, const Rect& src, const Rect& dst) override {
        draws.push_back({&picture, src, dst, steps});
        copyRect(screen_, dst, picture, src);
    }
    void grab(Bitmap32& into) override { copyRect(into, into.bounds(), screen_, into.bounds()); }
    void stepPainted() override { ++steps; }

    std::vector<Draw> draws;
    int steps = 0;

  private:
    Bitmap32& screen_;
};

// Plays effect on screen (the old picture) with picture and records it; the
// final copy is left out.
struct RecordedDraws {
    std::vector<RecordingSurface::Draw> draws;
    int steps = 0;
};

inline RecordedDraws recordDraws(Bitmap32& screen, const Bitmap32& picture, int effect, int n) {
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransNoFinalCopy = true;
    state.TransSteps = n;
    RecordingSurface surface(screen);
    TransitionContext context(effect, surface, picture, 9, state, clock, pool, 1);
    context.Execute();
    return {surface.draws, surface.steps};
}

}  // namespace glimmora::test

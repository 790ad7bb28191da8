/*
 * Runs one transition through Execute on a surface that draws straight into screen, and counts the
 * painted steps as the surface reports them.
 */
#include "trans/play_effect.h"

#include <algorithm>

#include "trans/headless_surface.h"
#include "trans/transition_context.h"

namespace glimmora {

int playEffect(Bitmap32& screen, const Bitmap32& picture, const EffectPlayback& playback,
               Clock& clock, BitmapPool& pool, TransitionState& state, const ScreenObserver& onStep,
               const ScreenObserver& onFinal) {
    HeadlessSurface surface(screen);
    int steps = 0;
    // Wrapping the observer keeps the count right even when none was given.
    surface.onStep = [&](const Bitmap32& s) {
        ++steps;
        if (onStep) onStep(s);
    };
    surface.onFinal = onFinal;
    // At least 1, because effects divide by the step count.
    state.TransSteps.store(std::max(playback.steps, 1));
    TransitionContext context(playback.effect, surface, picture, playback.frameDelay, state, clock,
                              pool, playback.seed);
    context.Execute();
    return steps;
}

}  // namespace glimmora

#include "trans/play_effect.h"

#include <algorithm>

#include "trans/headless_surface.h"
#include "trans/trans_thread.h"

namespace glimmora {

int PlayEffect(Bitmap32& screen, const Bitmap32& picture, const EffectPlayback& playback,
               Clock& clock, BitmapPool& pool, TransitionState& state, const ScreenObserver& onStep,
               const ScreenObserver& onFinal) {
    HeadlessSurface surface(screen);
    int steps = 0;
    surface.onStep = [&](const Bitmap32& s) {
        ++steps;
        if (onStep) onStep(s);
    };
    surface.onFinal = onFinal;
    state.TransSteps.store(std::max(playback.steps, 1));
    TTransThread thread(playback.effect, surface, picture, playback.frameDelay, state, clock, pool,
                        playback.seed);
    thread.Execute();
    return steps;
}

}  // namespace glimmora

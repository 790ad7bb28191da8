#pragma once
// Plays one effect on an off-screen picture, on the calling thread and without a
// worker: how the headless renderer, the tests and the benchmarks run effects.
// The screen starts as it is (it is the "old" picture) and ends with the final copy.

#include <cstdint>
#include <functional>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "trans/transition_state.h"

namespace glimmora {

struct EffectPlayback {
    int32_t effect = 1;
    int32_t steps = 32;      // N
    int32_t frameDelay = 9;  // milliseconds on `clock`; 0 for no pacing
    uint64_t seed = 1;       // the transition's random generator
};

using ScreenObserver = std::function<void(const Bitmap32& screen)>;

// Returns the number of steps painted. `state` is used as it is (a test may set
// TransNoFinalCopy, or raise TransSkip from onStep); TransSteps is set from `playback`.
int playEffect(Bitmap32& screen, const Bitmap32& picture, const EffectPlayback& playback,
               Clock& clock, BitmapPool& pool, TransitionState& state,
               const ScreenObserver& onStep = {}, const ScreenObserver& onFinal = {});

}  // namespace glimmora

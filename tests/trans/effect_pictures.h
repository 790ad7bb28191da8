#pragma once
// Effects played on coded pictures (tests/support/coded_pictures.h): every
// step's screen says, pixel by pixel, which picture and place it shows.

#include <vector>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/clock.h"
#include "tests/support/coded_pictures.h"
#include "trans/play_effect.h"
#include "trans/transition_state.h"

namespace glimmora::test {

// The new picture as the final copy shows it: the two fades (effects 115 and
// 116) make their copy of it opaque before blending.
inline Bitmap32 shownPicture(int effect, int w, int h) {
    Bitmap32 b = codedPicture(kNewTag, w, h);
    if (effect == 115 || effect == 116)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.setPixel(x, y, b.pixel(x, y) | 0xFF000000u);
    return b;
}

// One effect played on a coded old screen with a coded new picture; every step's
// screen is kept, and the screen before the final copy.
struct RecordedEffect {
    std::vector<Bitmap32> steps;
    Bitmap32 final;
};

inline RecordedEffect recordEffect(int effect, int w, int h, int n, bool finalCopy = true) {
    Bitmap32 screen = codedPicture(kOldTag, w, h);
    const Bitmap32 picture = codedPicture(kNewTag, w, h);
    VirtualClock clock;
    BitmapPool pool;
    TransitionState state;
    state.TransNoFinalCopy = !finalCopy;
    RecordedEffect recorded;
    playEffect(screen, picture, {effect, n, 9, 1}, clock, pool, state,
               [&](const Bitmap32& s) { recorded.steps.push_back(s); });
    recorded.final = screen;
    return recorded;
}

}  // namespace glimmora::test

// Effects 101 and 102: a block one eighth of the picture in each direction
// travels along a rectangular spiral, turning clockwise, and copies the new
// picture under itself at every step: from the middle outwards ("Sweep From
// Inside Out") or from the top-left corner inwards ("Sweep From Outside In").

#include <algorithm>

#include "trans/effect_families.h"
#include "trans/exact_ceil.h"
#include "trans/transition_context.h"

namespace glimmora {

void DoSweep(TransitionContext& t, int member) {
    if (member != 1 && member != 2) return;
    const bool insideOut = member == 1;
    const int32_t W = t.W, H = t.H, N = t.steps();
    const int32_t bw = CeilDiv(W, 8), bh = CeilDiv(H, 8);
    const int32_t s = CeilDiv(int64_t(H) * 4, N);  // Ceil(H / (N/4))
    // Every turn widens the next leg by one block (inside out) or narrows it.
    const int32_t grow = insideOut ? 1 : -1;
    int32_t x = insideOut ? W / 2 - bw : 0, y = insideOut ? H / 2 - bh : 0;
    int32_t u = s, v = 0;
    int32_t xmin = insideOut ? W / 2 - bw : -1, xmax = insideOut ? W / 2 : W - bw + 1;
    int32_t ymin = insideOut ? H / 2 - bh : -1, ymax = insideOut ? H / 2 : H - bh + 1;
    const int64_t maxStep = 4 * int64_t(N);
    bool done = false;
    for (int64_t i = 0; !done && i <= maxStep && !t.stopRequested(); ++i) {
        t.beginStep();
        const Rect block{std::max(x, 0), std::max(y, 0), std::min(x + bw, W), std::min(y + bh, H)};
        t.SrcRect = t.DstRect = block;
        t.DrawNew();
        t.endStepAndWait();
        x += u;
        y += v;
        if (x >= xmax && u > 0) {
            x = xmax;
            v = u;
            u = 0;
            ymin -= grow * bh;
        } else if (y >= ymax && v > 0) {
            y = ymax;
            u = -v;
            v = 0;
            xmax += grow * bw;
        } else if (x <= xmin && u < 0) {
            x = xmin;
            v = u;
            u = 0;
            ymax += grow * bh;
        } else if (y <= ymin && v < 0) {
            y = ymin;
            u = -v;
            v = 0;
            xmin -= grow * bw;
        }
        done = insideOut ? (x <= 0 && y <= 0) : (xmax < xmin || ymax < ymin);
    }
}

}  // namespace glimmora

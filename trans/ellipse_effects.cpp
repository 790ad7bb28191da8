// Effects 71-76: the new picture revealed through an ellipse growing from the
// centre ("Ellipse Out"), everything outside a shrinking ellipse ("Ellipse In"),
// and half ellipses growing from one edge whose corners fill in at the end.

#include <algorithm>

#include "core/region.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/exact_ceil.h"
#include "trans/shape_reveal.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

struct EllipseGeometry {
    int32_t W, H, cx, cy, cw, ch;
    double N;
    const Region& whole;  // (0, 0, W, H), built once
};

// Corner ellipse size of the second phase of the edge members: shrinks from the
// full extent so that the remaining corners fill in:
// max(0, extent − Ceil((i − 0.9·N)·(extent/N)·2)), worked out exactly.
int32_t closingCorner(int32_t extent, int32_t i, double N) {
    const int64_t n = int64_t(N);
    return int32_t(
        std::max<int64_t>(0, extent - CeilDiv((10 * int64_t(i) - 9 * n) * extent * 2, 10 * n)));
}

// Builds step i of the member into region; false when the step has no region.
// done is set once the member has run its course (that step is still painted).
bool buildEllipseStep(int member, const EllipseGeometry& g, int32_t i, Region& region, bool& done) {
    const auto& [W, H, cx, cy, cw, ch, N, wholeRegion] = g;
    const Rect whole{0, 0, W, H};
    switch (member) {
        case 1:
            done = i > N / 1.5;
            if (i == 0) return false;
            region.setRoundRect({cx - i * cw, cy - i * ch, cx + i * cw, cy + i * ch}, W, H);
            region.intersect(whole);
            return true;
        case 2: {
            done = i > N / 1.5;
            const int32_t l = Round(N / 1.5 - i);
            region.setRoundRect({cx - l * cw, cy - l * ch, cx + l * cw, cy + l * ch}, W, H);
            region.exclusiveOr(wholeRegion);
            return true;
        }
        case 3:
        case 4:
        case 6: {
            done = i > 1.5 * N;
            const int32_t p = i * cw;
            if (i == 0) return false;
            if (p <= W) {
                if (member == 3) region.setRoundRect({-p, 0, std::min(W, p), H + 1}, W, H);
                if (member == 4) region.setRoundRect({W - std::min(W, p), 0, W + p, H + 1}, W, H);
                if (member == 6)
                    region.setRoundRect({0, H - std::min(H, i * ch), W + 1, H + i * ch}, W, H);
            } else {
                const int32_t ew = closingCorner(W, i, N), eh = closingCorner(H, i, N);
                if (member == 3) region.setRoundRect({-W, 0, W, H + 1}, ew, eh);
                if (member == 4) region.setRoundRect({0, 0, 2 * W, H + 1}, ew, eh);
                if (member == 6) region.setRoundRect({0, 0, W + 1, 2 * H}, ew, eh);
            }
            region.intersect(whole);
            return true;
        }
        case 5: {
            done = i > 1.5 * N;
            const int32_t H1 = H + 1;
            const int32_t q = i * Ceil(H1 / N);
            if (i == 0) return false;
            if (q <= H1)
                region.setRoundRect({0, -q, W + 1, std::min(H1, q)}, W, H1);
            else
                region.setRoundRect({0, -(H + 1), W + 1, H1}, closingCorner(W, i, N),
                                    closingCorner(H1, i, N));
            region.intersect(Rect{0, 0, W, H1});
            return true;
        }
        default:
            done = true;
            return false;
    }
}

}  // namespace

void DoEllipse(TransitionContext& t, int member) {
    const double N = t.steps();
    const Region whole(Rect{0, 0, t.W, t.H});
    const EllipseGeometry g{t.W, t.H, t.W / 2, t.H / 2, Ceil(t.W / N), Ceil(t.H / N), N, whole};
    ShapeReveal reveal(t);
    Region region;
    bool done = false;
    for (int32_t i = 0; !done && !t.stopRequested(); ++i) {
        t.beginStep();
        const bool hasRegion = buildEllipseStep(member, g, i, region, done);
        reveal.paint(hasRegion ? &region : nullptr);
        t.endStepAndWait();
    }
}

}  // namespace glimmora

// Effects 69 and 70: a centred box of the picture's proportions grows out of the
// middle showing the new picture ("Box Out"), or shrinks into it showing the old
// picture with the new one around it ("Box In").

#include "core/blit.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// The box whose half-width is f: centred, of the picture's aspect ratio.
Rect centredBox(int32_t W, int32_t H, int32_t f) {
    const int32_t g = Round(f * (double(H) / W));
    const int32_t e = W / 2;
    return {e - f, H / 2 - g, e + f, H / 2 + g};
}

int32_t boxStep(const TransitionContext& t) {
    const int32_t d = t.W / t.steps();
    return d == 0 ? 1 : d;
}

}  // namespace

void DoBoxOut(TransitionContext& t, int) {
    const int32_t d = boxStep(t);
    const int32_t e = t.W / 2;
    for (int32_t f = d; f < e + d && !t.stopRequested(); f += d) {
        t.beginStep();
        t.SrcRect = t.DstRect = centredBox(t.W, t.H, f);
        t.DrawNew();
        t.endStepAndWait();
    }
}

void DoBoxIn(TransitionContext& t, int) {
    const int32_t d = boxStep(t);
    const Rect whole{0, 0, t.W, t.H};
    Bitmap32& work = t.WorkPicture();
    // WorkPicture is the frame: the new picture with the old one inside the box.
    // The box only shrinks, so after the first frame only the ring between the
    // last box and this one changes; the whole frame is still shown every step.
    Rect last = whole;
    bool first = true;
    for (int32_t f = t.W / 2; f > 0; f -= d) {
        t.beginStep();
        const Rect box = intersect(centredBox(t.W, t.H, f), whole);
        if (box.isEmpty()) {
            copyRect(work, last, t.NewPicture(), last);
        } else {
            const Rect ring[] = {{last.left, last.top, last.right, box.top},
                                 {last.left, box.bottom, last.right, last.bottom},
                                 {last.left, box.top, box.left, box.bottom},
                                 {box.right, box.top, last.right, box.bottom}};
            for (const Rect& band : ring) copyRect(work, band, t.NewPicture(), band);
            if (first) copyRect(work, box, t.OldPicture(), box);
        }
        first = false;
        last = box.isEmpty() ? Rect{} : box;
        t.SrcRect = t.DstRect = whole;
        t.DrawWork();
        t.endStepAndWait();
        if (t.stopRequested()) break;
    }
}

}  // namespace glimmora

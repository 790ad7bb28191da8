// Effects 65-68: a wipe whose front line is stretched over the whole part of the
// screen not yet revealed, as if the picture were poured in from one edge.

#include <cstddef>

#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/moving_rects.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

struct LineDropMember {
    // The fold: (X, Y, RW, RH, steps, DX, DY).
    void (*setUp)(TFold& fold, int32_t W, int32_t H, int32_t N, const Bitmap32& picture);
    // The front line after a step (the fold's next position): source and destination.
    void (*line)(const TFold& fold, int32_t W, int32_t H, Rect& src, Rect& dst);
};

constexpr LineDropMember kLineDropMembers[] = {
    /* 1 (65) from the left: the column at the front fills everything right of it */
    {[](TFold& f, int32_t W, int32_t H, int32_t N, const Bitmap32& p) {
         f.Init(0, 0, Ceil(double(W) / N), H, N, double(W) / N, 0, p);
     },
     [](const TFold& f, int32_t W, int32_t H, Rect& src, Rect& dst) {
         const int32_t x = Round(f.X);
         src = {x, 0, x + 1, H};
         dst = {x, 0, W, H};
     }},
    /* 2 (66) from the right: the column at the front fills everything left of it */
    {[](TFold& f, int32_t W, int32_t H, int32_t N, const Bitmap32& p) {
         f.Init(W, 0, -Ceil(double(W) / N), H, N, -double(W) / N, 0, p);
     },
     [](const TFold& f, int32_t, int32_t H, Rect& src, Rect& dst) {
         const int32_t x = Round(f.X);
         src = {x, 0, x + 1, H};
         dst = {0, 0, x, H};
     }},
    /* 3 (67) from the top: the row at the front fills everything below it */
    {[](TFold& f, int32_t W, int32_t H, int32_t N, const Bitmap32& p) {
         f.Init(0, 0, W, Ceil(double(H) / N), N, 0, double(H) / N, p);
     },
     [](const TFold& f, int32_t W, int32_t H, Rect& src, Rect& dst) {
         const int32_t y = Round(f.Y);
         src = {0, y, W, y + 1};
         dst = {0, y, W, H};
     }},
    /* 4 (68) from the bottom: the row at the front fills everything above it */
    {[](TFold& f, int32_t W, int32_t H, int32_t N, const Bitmap32& p) {
         f.Init(0, H, W, -Ceil(double(H) / N), N, 0, -double(H) / N, p);
     },
     [](const TFold& f, int32_t W, int32_t, Rect& src, Rect& dst) {
         const int32_t y = Round(f.Y);
         src = {0, y, W, y + 1};
         dst = {0, 0, W, y};
     }},
};

}  // namespace

void DoLineDrop(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kLineDropMembers))) return;
    const LineDropMember& m = kLineDropMembers[member - 1];
    TFold fold;
    m.setUp(fold, t.W, t.H, t.steps(), t.NewPicture());
    for (;;) {
        t.beginStep();
        // The last step's strip is left to the final copy.
        if (!fold.Step() || t.stopRequested()) return;
        t.SrcRect = fold.Rect1;
        t.DstRect = fold.Rect2;
        t.DrawNew();
        m.line(fold, t.W, t.H, t.SrcRect, t.DstRect);
        t.DrawNew();
        t.endStepAndWait();
    }
}

}  // namespace glimmora

// Effects 65-68: a wipe whose front line is stretched over the whole
// unrevealed part of the screen, as if the picture were poured in from one edge.

#include <cstddef>
#include <memory>

#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/moving_rects.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

struct LineDropMember {
    // The fold: (X, Y, RW, RH, steps, DX, DY).
    FoldParams (*fold)(const Dims& d);
    // The front line after a step (the fold's next position): source and destination.
    void (*line)(const TFold& fold, const Dims& d, Rect& src, Rect& dst);
};

constexpr LineDropMember kLineDropMembers[] = {
    /* 1 (65) from the left: the column at the front fills everything right of it */
    {.fold = [](const Dims& d) -> FoldParams {
         return {.rw = d.cw(), .rh = d.H, .steps = d.N, .dx = d.w() / d.N};
     },
     .line =
         [](const TFold& f, const Dims& d, Rect& src, Rect& dst) {
             const int32_t x = Round(f.X);
             src = {x, 0, x + 1, d.H};
             dst = {x, 0, d.W, d.H};
         }},
    /* 2 (66) from the right: the column at the front fills everything left of it */
    {.fold = [](const Dims& d) -> FoldParams {
         return {.x = d.W, .rw = -d.cw(), .rh = d.H, .steps = d.N, .dx = -d.w() / d.N};
     },
     .line =
         [](const TFold& f, const Dims& d, Rect& src, Rect& dst) {
             const int32_t x = Round(f.X);
             src = {x, 0, x + 1, d.H};
             dst = {0, 0, x, d.H};
         }},
    /* 3 (67) from the top: the row at the front fills everything below it */
    {.fold = [](const Dims& d) -> FoldParams {
         return {.rw = d.W, .rh = d.ch(), .steps = d.N, .dy = d.h() / d.N};
     },
     .line =
         [](const TFold& f, const Dims& d, Rect& src, Rect& dst) {
             const int32_t y = Round(f.Y);
             src = {0, y, d.W, y + 1};
             dst = {0, y, d.W, d.H};
         }},
    /* 4 (68) from the bottom: the row at the front fills everything above it */
    {.fold = [](const Dims& d) -> FoldParams {
         return {.y = d.H, .rw = d.W, .rh = -d.ch(), .steps = d.N, .dy = -d.h() / d.N};
     },
     .line =
         [](const TFold& f, const Dims& d, Rect& src, Rect& dst) {
             const int32_t y = Round(f.Y);
             src = {0, y, d.W, y + 1};
             dst = {0, 0, d.W, y};
         }},
};

// The fold is stepped one step ahead: a step paints the strip and the line of
// the fold's last Step, then steps it again, and the effect ends before the
// step whose Step reports no steps left (that strip is left to the final copy).
class LineDrop final : public EffectStepper {
  public:
    LineDrop(TransitionContext& t, const LineDropMember& m)
        : EffectStepper(StopCheck::BeforeStep), t_(t), m_(m), d_{t.W, t.H, t.steps()} {
        fold_.Init(m.fold(d_), t.NewPicture());
    }

    // False when the fold has no step to paint.
    bool start() { return fold_.Step(); }

    bool step() override {
        t_.SrcRect = fold_.Rect1;
        t_.DstRect = fold_.Rect2;
        t_.DrawNew();
        m_.line(fold_, d_, t_.SrcRect, t_.DstRect);
        t_.DrawNew();
        return fold_.Step();
    }

  private:
    TransitionContext& t_;
    const LineDropMember& m_;
    const Dims d_;
    TFold fold_;
};

}  // namespace

Stepper DoLineDrop(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kLineDropMembers))) return nullptr;
    auto drop = std::make_unique<LineDrop>(t, kLineDropMembers[member - 1]);
    if (!drop->start()) return nullptr;
    return drop;
}

}  // namespace glimmora

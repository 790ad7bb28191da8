// Effects 101 and 102: a block one eighth of the picture in each direction
// travels along a rectangular spiral, turning clockwise, and copies the new
// picture under itself at every step: from the middle outwards ("Sweep From
// Inside Out") or from the top-left corner inwards ("Sweep From Outside In").

#include <algorithm>
#include <memory>

#include "core/integer_math.h"
#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// Where the block starts and where it first turns, per member.
struct SweepMember {
    int32_t x = 0, y = 0;        // the block's top-left corner
    int32_t xmin = 0, xmax = 0;  // horizontal turning bounds
    int32_t ymin = 0, ymax = 0;  // vertical turning bounds
    // Inside out, every turn widens the next leg by one block and the sweep ends
    // in the top-left corner; outside in, every turn narrows it and the sweep
    // ends when the spiral has closed.
    bool insideOut = false;
};

// Members 1 (inside out) and 2 (outside in), with the block size bw x bh.
using SweepRow = SweepMember (*)(const Dims& d, int32_t bw, int32_t bh);
constexpr SweepRow kSweepMembers[] = {
    /* 1 (101) */
    [](const Dims& d, int32_t bw, int32_t bh) -> SweepMember {
        return {.x = d.W / 2 - bw,
                .y = d.H / 2 - bh,
                .xmin = d.W / 2 - bw,
                .xmax = d.W / 2,
                .ymin = d.H / 2 - bh,
                .ymax = d.H / 2,
                .insideOut = true};
    },
    /* 2 (102) */
    [](const Dims& d, int32_t bw, int32_t bh) -> SweepMember {
        return {.xmin = -1, .xmax = d.W - bw + 1, .ymin = -1, .ymax = d.H - bh + 1};
    },
};

class Sweep final : public EffectStepper {
  public:
    Sweep(TransitionContext& t, SweepRow row)
        : EffectStepper(StopCheck::BeforeStep),
          t_(t),
          bw_(ceilDiv(t.W, 8)),
          bh_(ceilDiv(t.H, 8)),
          u_(ceilDiv(int64_t(t.H) * 4, t.steps())),  // Ceil(H / (N/4))
          maxStep_(4 * int64_t(t.steps())),
          m_(row({t.W, t.H, t.steps()}, bw_, bh_)) {}

    bool step() override {
        const Rect block{std::max(m_.x, 0), std::max(m_.y, 0), std::min(m_.x + bw_, t_.W),
                         std::min(m_.y + bh_, t_.H)};
        t_.SrcRect = t_.DstRect = block;
        t_.DrawNew();
        move();
        const bool done =
            m_.insideOut ? (m_.x <= 0 && m_.y <= 0) : (m_.xmax < m_.xmin || m_.ymax < m_.ymin);
        return !done && ++i_ <= maxStep_;
    }

  private:
    // One step along the spiral, turning clockwise at the bounds.
    void move() {
        SweepMember& m = m_;
        const int32_t grow = m.insideOut ? 1 : -1;
        m.x += u_;
        m.y += v_;
        if (m.x >= m.xmax && u_ > 0) {
            m.x = m.xmax;
            v_ = u_;
            u_ = 0;
            m.ymin -= grow * bh_;
        } else if (m.y >= m.ymax && v_ > 0) {
            m.y = m.ymax;
            u_ = -v_;
            v_ = 0;
            m.xmax += grow * bw_;
        } else if (m.x <= m.xmin && u_ < 0) {
            m.x = m.xmin;
            v_ = u_;
            u_ = 0;
            m.ymax += grow * bh_;
        } else if (m.y <= m.ymin && v_ < 0) {
            m.y = m.ymin;
            u_ = -v_;
            v_ = 0;
            m.xmin -= grow * bw_;
        }
    }

    TransitionContext& t_;
    const int32_t bw_, bh_;
    int32_t u_, v_ = 0;  // movement per step along x and y
    const int64_t maxStep_;
    SweepMember m_;
    int64_t i_ = 0;
};

}  // namespace

Stepper DoSweep(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kSweepMembers))) return nullptr;
    return std::make_unique<Sweep>(t, kSweepMembers[member - 1]);
}

}  // namespace glimmora

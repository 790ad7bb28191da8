// Effects 71-76: the new picture revealed through an ellipse growing from the
// centre ("Ellipse Out"), everything outside a shrinking ellipse ("Ellipse In"),
// and half ellipses growing from one edge whose corners fill in at the end.

#include <algorithm>
#include <memory>

#include "core/integer_math.h"
#include "core/region.h"
#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/shape_reveal.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// Corner ellipse size of the second phase of the edge members: shrinks from the
// full extent so that the remaining corners fill in:
// max(0, extent − Ceil((i − 0.9·N)·(extent/N)·2)), worked out exactly.
int32_t closingCorner(int32_t extent, int32_t i, int32_t N) {
    const int64_t n = N;
    return int32_t(
        std::max<int64_t>(0, extent - ceilDiv((10 * int64_t(i) - 9 * n) * extent * 2, 10 * n)));
}

struct EllipseMember;
// Builds step i of the member into region (whole is (0, 0, W, H), built once);
// false when the step has no region.
using EllipseBuild = bool (*)(const EllipseMember& m, const Dims& d, const Region& whole, int32_t i,
                              Region& region);

struct EllipseMember {
    // The member is done once i passes this (that step is still painted).
    double (*lastStep)(double N) = nullptr;
    EllipseBuild build = nullptr;
    // Members growing from a side edge: the half ellipse's rectangle while its
    // reach p = i·cw is within the width, and the rectangle whose corners then
    // fill in.
    Rect (*growing)(const Dims& d, int32_t i, int32_t p) = nullptr;
    Rect (*closing)(const Dims& d) = nullptr;
};

bool ellipseOut(const EllipseMember&, const Dims& d, const Region&, int32_t i, Region& region) {
    const int32_t cx = d.W / 2, cy = d.H / 2;
    if (i == 0) return false;
    region.setRoundRect({cx - i * d.cw(), cy - i * d.ch(), cx + i * d.cw(), cy + i * d.ch()}, d.W,
                        d.H);
    region.intersect(Rect{0, 0, d.W, d.H});
    return true;
}

bool ellipseIn(const EllipseMember&, const Dims& d, const Region& whole, int32_t i,
               Region& region) {
    const int32_t cx = d.W / 2, cy = d.H / 2;
    const int32_t l = Round(d.n() / 1.5 - i);
    region.setRoundRect({cx - l * d.cw(), cy - l * d.ch(), cx + l * d.cw(), cy + l * d.ch()}, d.W,
                        d.H);
    region.exclusiveOr(whole);
    return true;
}

bool fromSideEdge(const EllipseMember& m, const Dims& d, const Region&, int32_t i, Region& region) {
    const int32_t p = i * d.cw();
    if (i == 0) return false;
    if (p <= d.W)
        region.setRoundRect(m.growing(d, i, p), d.W, d.H);
    else
        region.setRoundRect(m.closing(d), closingCorner(d.W, i, d.N), closingCorner(d.H, i, d.N));
    region.intersect(Rect{0, 0, d.W, d.H});
    return true;
}

// From the top edge the ellipse reaches one row past the bottom, H1 = H + 1.
bool fromTopEdge(const EllipseMember&, const Dims& d, const Region&, int32_t i, Region& region) {
    const int32_t H1 = d.H + 1;
    const int32_t q = i * Ceil(H1 / d.n());
    if (i == 0) return false;
    if (q <= H1)
        region.setRoundRect({0, -q, d.W + 1, std::min(H1, q)}, d.W, H1);
    else
        region.setRoundRect({0, -(d.H + 1), d.W + 1, H1}, closingCorner(d.W, i, d.N),
                            closingCorner(H1, i, d.N));
    region.intersect(Rect{0, 0, d.W, H1});
    return true;
}

double twoThirdsOfN(double N) {
    return N / 1.5;
}
double oneAndAHalfN(double N) {
    return 1.5 * N;
}

// Members 1..6 at index member − 1.
constexpr EllipseMember kEllipseMembers[] = {
    /* 1 (71) */ {.lastStep = twoThirdsOfN, .build = ellipseOut},
    /* 2 (72) */ {.lastStep = twoThirdsOfN, .build = ellipseIn},
    /* 3 (73) */
    {.lastStep = oneAndAHalfN,
     .build = fromSideEdge,
     .growing = [](const Dims& d, int32_t, int32_t p) -> Rect {
         return {-p, 0, std::min(d.W, p), d.H + 1};
     },
     .closing = [](const Dims& d) -> Rect { return {-d.W, 0, d.W, d.H + 1}; }},
    /* 4 (74) */
    {.lastStep = oneAndAHalfN,
     .build = fromSideEdge,
     .growing = [](const Dims& d, int32_t, int32_t p) -> Rect {
         return {d.W - std::min(d.W, p), 0, d.W + p, d.H + 1};
     },
     .closing = [](const Dims& d) -> Rect { return {0, 0, 2 * d.W, d.H + 1}; }},
    /* 5 (75) */ {.lastStep = oneAndAHalfN, .build = fromTopEdge},
    /* 6 (76): grows from the bottom but takes its phase from the width */
    {.lastStep = oneAndAHalfN,
     .build = fromSideEdge,
     .growing = [](const Dims& d, int32_t i, int32_t) -> Rect {
         return {0, d.H - std::min(d.H, i * d.ch()), d.W + 1, d.H + i * d.ch()};
     },
     .closing = [](const Dims& d) -> Rect { return {0, 0, d.W + 1, 2 * d.H}; }},
};

class Ellipse final : public EffectStepper {
  public:
    Ellipse(TransitionContext& t, const EllipseMember& m)
        : EffectStepper(StopCheck::BeforeStep),
          m_(m),
          d_{t.W, t.H, t.steps()},
          whole_(Rect{0, 0, t.W, t.H}),
          reveal_(t) {}

    bool step() override {
        const bool hasRegion = m_.build(m_, d_, whole_, i_, region_);
        reveal_.paint(hasRegion ? &region_ : nullptr);
        return !(i_++ > m_.lastStep(d_.n()));
    }

  private:
    const EllipseMember& m_;
    const Dims d_;
    const Region whole_;
    ShapeReveal reveal_;
    Region region_;
    int32_t i_ = 0;
};

}  // namespace

Stepper DoEllipse(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kEllipseMembers))) return nullptr;
    return std::make_unique<Ellipse>(t, kEllipseMembers[member - 1]);
}

}  // namespace glimmora

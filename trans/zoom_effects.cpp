// Effects 103-114: the new picture, or a part of it, scaled into rectangles that
// grow until they have their full size: from the centre, a corner or an edge, as
// two closing doors, or as four quarters growing from their own centres.

#include <array>
#include <memory>

#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/transition_context.h"
#include "trans/zoom_rects.h"

namespace glimmora {

void TZoom::Init(const ZoomParams& p, const Bitmap32& picture) {
    start(p.x, p.y, p.steps, p.dx, p.dy, picture);
    RW = p.rw;
    RH = p.rh;
    DR = p.dr;
    DB = p.db;
    SrcLeft = p.src.left;
    SrcTop = p.src.top;
    SrcRight = p.src.right;
    SrcBottom = p.src.bottom;
}

bool TZoom::Step() {
    if (Steps <= 0) return false;
    --Steps;
    X += DX;
    Y += DY;
    RW += DR - DX;
    RH += DB - DY;
    DestRect = {Round(X), Round(Y), Round(X + RW), Round(Y + RH)};
    SrcRect = {SrcLeft, SrcTop, SrcRight, SrcBottom};
    return Steps > 0;
}

namespace {

// The zooms of one member, filled in slot order by its table row, stepped
// together: each step grows every zoom and shows its part of the new picture
// stretched into its rectangle. The screen stretches it straight from
// NewPicture: the same pixels as stretching it into WorkPicture and copying
// that rectangle, with one pass over the rectangle instead of two.
class ZoomSet final : public EffectStepper {
  public:
    explicit ZoomSet(TransitionContext& t) : EffectStepper(StopCheck::AfterStep), t_(t) {}

    void zoom(const ZoomParams& p) {
        if (count_ < zooms_.size()) zooms_[count_++].Init(p, t_.NewPicture());
    }

    bool step() override {
        bool more = false;
        for (size_t k = 0; k < count_; ++k) {
            TZoom& zoom = zooms_[k];
            more = zoom.Step() || more;
            t_.SrcRect = zoom.SrcRect;
            t_.DstRect = zoom.DestRect;
            t_.DrawNew();
        }
        return more;
    }

  private:
    TransitionContext& t_;
    std::array<TZoom, 4> zooms_;
    size_t count_ = 0;
};

using ZoomRow = void (*)(const Dims&, ZoomSet&);

// One row per member: the zooms (X, Y, RW, RH; DX, DY, DR, DB; source) it adds,
// in slot order, all of N steps.
constexpr ZoomRow kZoomMembers[] = {
    /* 1 (103) Zoom In, from the centre */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.x = d.W / 2,
                .y = d.H / 2,
                .steps = d.N,
                .dx = -(d.w() / 2) / d.N,
                .dy = -(d.h() / 2) / d.N,
                .dr = (d.w() / 2) / d.N,
                .db = (d.h() / 2) / d.N,
                .src = {0, 0, d.W, d.H}});
    },
    /* 2 (104) from the top-left corner */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.steps = d.N, .dr = d.w() / d.N, .db = d.h() / d.N, .src = {0, 0, d.W, d.H}});
    },
    /* 3 (105) from the top-right corner */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.x = d.W,
                .steps = d.N,
                .dx = -d.w() / d.N,
                .db = d.h() / d.N,
                .src = {0, 0, d.W, d.H}});
    },
    /* 4 (106) from the bottom-left corner */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.y = d.H,
                .steps = d.N,
                .dy = -d.h() / d.N,
                .dr = d.w() / d.N,
                .src = {0, 0, d.W, d.H}});
    },
    /* 5 (107) from the bottom-right corner */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.x = d.W,
                .y = d.H,
                .steps = d.N,
                .dx = -d.w() / d.N,
                .dy = -d.h() / d.N,
                .src = {0, 0, d.W, d.H}});
    },
    /* 6 (108) from the left edge, keeping the full height */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.rh = d.H, .steps = d.N, .dr = d.w() / d.N, .src = {0, 0, d.W, d.H}});
    },
    /* 7 (109) from the top edge, keeping the full width */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.rw = d.W, .steps = d.N, .db = d.h() / d.N, .src = {0, 0, d.W, d.H}});
    },
    /* 8 (110) from the right edge */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.x = d.W, .rh = d.H, .steps = d.N, .dx = -d.w() / d.N, .src = {0, 0, d.W, d.H}});
    },
    /* 9 (111) from the bottom edge */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.y = d.H, .rw = d.W, .steps = d.N, .dy = -d.h() / d.N, .src = {0, 0, d.W, d.H}});
    },
    /* 10 (112) two doors closing, each showing its own half squeezed */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.rh = d.H, .steps = d.N, .dr = (d.w() / d.N) / 2, .src = {0, 0, d.W / 2, d.H}});
        z.zoom({.x = d.W,
                .rh = d.H,
                .steps = d.N,
                .dx = -(d.w() / d.N) / 2,
                .src = {d.W / 2, 0, d.W, d.H}});
    },
    /* 11 (113) */
    [](const Dims& d, ZoomSet& z) {
        z.zoom({.rw = d.W, .steps = d.N, .db = (d.h() / d.N) / 2, .src = {0, 0, d.W, d.H / 2}});
        z.zoom({.y = d.H,
                .rw = d.W,
                .steps = d.N,
                .dy = -(d.h() / d.N) / 2,
                .src = {0, d.H / 2, d.W, d.H}});
    },
    /* 12 (114) Quattro Zoom In: each quarter grows from its own centre */
    [](const Dims& d, ZoomSet& z) {
        const int32_t a = d.W / 4, b = d.H / 4, hw = d.W / 2, hh = d.H / 2;
        const Rect quarters[] = {
            {0, 0, hw, hh}, {hw, 0, d.W, hh}, {0, hh, hw, d.H}, {hw, hh, d.W, d.H}};
        for (const Rect& q : quarters)
            z.zoom({.x = a + q.left,
                    .y = b + q.top,
                    .steps = d.N,
                    .dx = -(d.w() / 4) / d.N,
                    .dy = -(d.h() / 4) / d.N,
                    .dr = (d.w() / 4) / d.N,
                    .db = (d.h() / 4) / d.N,
                    .src = q});
    },
};

}  // namespace

Stepper DoZoom(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kZoomMembers))) return nullptr;
    auto set = std::make_unique<ZoomSet>(t);
    kZoomMembers[member - 1](Dims{t.W, t.H, t.steps()}, *set);
    return set;
}

}  // namespace glimmora

// Effects 23-64: one or more folds travel over the screen and reveal the new
// picture in place. Wipes, irises, staggered columns, and interlaced lines whose
// second pass (a fold started one or more screens outside the picture, so that it
// enters only after the first has finished) fills the gaps the first one left.

#include <algorithm>
#include <array>
#include <cstddef>

#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/moving_rects.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

class FoldSet {
  public:
    explicit FoldSet(TransitionContext& t) : t_(t) {}
    // (X, Y, RW, RH, steps, DX, DY) as TFold::Init takes them.
    void fold(double x, double y, double rw, double rh, int32_t steps, double dx, double dy) {
        if (count_ < folds_.size())
            folds_[count_++].Init(x, y, rw, rh, steps, dx, dy, t_.NewPicture());
    }
    std::span<TFold> folds() { return {folds_.data(), count_}; }

  private:
    TransitionContext& t_;
    std::array<TFold, kMaxFolds> folds_;
    size_t count_ = 0;
};

// W, H, N and the usual step sizes; a slash between reals is real division.
struct Dims {
    int32_t W, H, N;
    double w() const { return W; }
    double h() const { return H; }
    int32_t cw() const { return Ceil(w() / N); }  // Ceil(W/N)
    int32_t ch() const { return Ceil(h() / N); }  // Ceil(H/N)
    // The line members bound their step count by the picture; at least 1, since
    // a picture 1 or 2 pixels across would otherwise give 0 and divide by it.
    int32_t atLeastOne(int32_t m) const { return std::max(m, 1); }
};

// Where a fold of the interlaced members starts: from the near edge (left or
// top) or the far one, and on the picture or one screen further out, so that it
// enters only when the first pass is done.
struct BandStart {
    bool far;
    bool behind;
};
constexpr BandStart kNear{false, false}, kNearBehind{false, true}, kFar{true, false},
    kFarBehind{true, true};

// Members 25-34: 32 bands across the picture, the odd ones (1st, 3rd, ...) from
// `odd` and the even ones from `even`; horizontal bands travel along x, vertical
// ones along y. From the near edge a fold covers Ceil(extent/N) and moves
// extent/N a step for N steps; from the far edge it starts at the edge with the
// negative size and takes one step more; from behind it starts one screen
// further out and takes N steps more.
void interlacedBands(const Dims& d, FoldSet& f, bool horizontal, BandStart odd, BandStart even) {
    const int32_t extent = horizontal ? d.W : d.H;
    const double length = horizontal ? d.w() : d.h();
    const int32_t reach = horizontal ? d.cw() : d.ch();
    const int32_t band = Ceil((horizontal ? d.h() : d.w()) / 32);
    for (int k = 1; k <= 32; ++k) {
        const BandStart s = k % 2 == 1 ? odd : even;
        const int32_t at = (s.far ? extent : 0) + (s.behind ? (s.far ? extent : -extent) : 0);
        const int32_t size = s.far ? -reach : reach;
        const int32_t steps = d.N + (s.far ? 1 : 0) + (s.behind ? d.N : 0);
        const double delta = s.far ? -length / d.N : length / d.N;
        const int32_t across = (k - 1) * band;
        if (horizontal)
            f.fold(at, across, size, band, steps, delta, 0);
        else
            f.fold(across, at, band, size, steps, 0, delta);
    }
}

using UnfoldRow = void (*)(const Dims&, FoldSet&);

// One row per member; each f.fold(...) is one fold in slot order.
constexpr UnfoldRow kUnfoldMembers[] = {
    /* 1 (23) */ [](const Dims& d, FoldSet& f) { f.fold(0, 0, d.cw(), d.H, d.N, d.w() / d.N, 0); },
    /* 2 (24) */
    [](const Dims& d, FoldSet& f) { f.fold(d.W, 0, -d.cw(), d.H, d.N + 1, -d.w() / d.N, 0); },
    /* 3 (25) */ [](const Dims& d, FoldSet& f) { f.fold(0, 0, d.W, d.ch(), d.N, 0, d.h() / d.N); },
    /* 4 (26) */
    [](const Dims& d, FoldSet& f) { f.fold(0, d.H, d.W, -d.ch(), d.N + 1, 0, -d.h() / d.N); },
    /* 5 (27) */
    [](const Dims& d, FoldSet& f) {
        f.fold(0, -d.H, d.cw(), d.H, d.N, d.w() / d.N, d.h() / d.N);
        f.fold(-d.W, 0, d.W + d.cw(), d.ch(), d.N, d.w() / d.N, d.h() / d.N);
    },
    /* 6 (28) */
    [](const Dims& d, FoldSet& f) {
        f.fold(d.W, -d.H, -d.cw(), d.H, d.N + 1, -d.w() / d.N, d.h() / d.N);
        f.fold(2 * d.W, 0, -(d.W + d.cw()), d.ch(), d.N + 1, -d.w() / d.N, d.h() / d.N);
    },
    /* 7 (29) */
    [](const Dims& d, FoldSet& f) {
        f.fold(d.W, 2 * d.H, -d.cw(), -d.H, d.N + 1, -d.w() / d.N, -d.h() / d.N);
        f.fold(2 * d.W, d.H, -(d.W + d.cw()), -d.ch(), d.N + 1, -d.w() / d.N, -d.h() / d.N);
    },
    /* 8 (30) */
    [](const Dims& d, FoldSet& f) {
        f.fold(0, 2 * d.H, d.cw(), -d.H, d.N + 1, d.w() / d.N, -d.h() / d.N);
        f.fold(-d.W, d.H, d.W + d.cw(), -d.ch(), d.N + 1, d.w() / d.N, -d.h() / d.N);
    },
    /* 9 (31) */
    [](const Dims& d, FoldSet& f) {
        const double step = d.w() / (2.0 * d.N);
        f.fold(0, 0, Ceil(step), d.H, d.N, step, 0);
        f.fold(d.W, 0, -Ceil(step), d.H, d.N + 1, -step, 0);
    },
    /* 10 (32) */
    [](const Dims& d, FoldSet& f) {
        const double step = (d.w() / d.N) / 2;
        f.fold(d.W / 2, 0, Ceil(step), d.H, d.N, step, 0);
        f.fold(d.W / 2, 0, -Ceil(step), d.H, d.N + 1, -step, 0);
    },
    /* 11 (33) */
    [](const Dims& d, FoldSet& f) {
        const int32_t hw = d.W / 2, hh = d.H / 2;
        const double sx = (d.w() / 2) / d.N, sy = (d.h() / 2) / d.N;
        f.fold(-hw, -hh, hw, hh, d.N + 1, sx, sy);
        f.fold(d.W + hw, d.H + hh, -hw, -hh, d.N + 1, -sx, -sy);
        f.fold(d.W + hw, -hh, -hw, hh, d.N + 2, -sx, sy);
        f.fold(-hw, d.H + hh, hw, -hh, d.N + 2, sx, -sy);
    },
    /* 12 (34) */
    [](const Dims& d, FoldSet& f) {
        const double sx = (d.w() / 2) / d.N, sy = (d.h() / 2) / d.N;
        const int32_t qw = Ceil((d.w() / d.N) / 2), qh = Ceil((d.h() / d.N) / 2);
        f.fold(0, 0, qw, Ceil(d.h() / 2), d.N + 1, sx, 0);
        f.fold(d.W / 2, 0, Ceil(d.w() / 2), qh, d.N + 1, 0, sy);
        f.fold(d.W, d.H / 2, qw, Ceil(d.h() / 2), d.N + 1, -sx, 0);
        f.fold(0, d.H, Ceil(d.w() / 2), qh, d.N + 1, 0, -sy);
    },
    /* 13 (35) */
    [](const Dims& d, FoldSet& f) {
        for (int k = 1; k <= 10; ++k) {
            if (k % 2 == 1)
                f.fold(Round(d.w() * (k - 1) / 10), 0, Ceil(d.w() / 10), d.ch(), d.N, 0,
                       d.h() / d.N);
            else
                f.fold(Round(d.w() * (k - 1) / 10), d.H, Ceil(d.w() / 10), -d.ch(), d.N + 1, 0,
                       -d.h() / d.N);
        }
    },
    /* 14 (36) */
    [](const Dims& d, FoldSet& f) {
        for (int k = 0; k <= 9; ++k)
            f.fold(Round(d.w() * k / 10), Round(0.5 * d.H * k - k * d.h()), Ceil(d.w() / 10),
                   d.ch(), k * (d.N / 2) + d.N, 0, d.h() / d.N);
    },
    /* 15 (37) */
    [](const Dims& d, FoldSet& f) {
        for (int k = 1; k <= 10; ++k) {
            if (k % 2 == 1)
                f.fold(0, Round(d.h() * (k - 1) / 10), d.cw(), Ceil(d.h() / 10), d.N, d.w() / d.N,
                       0);
            else
                f.fold(d.W, Round(d.h() * (k - 1) / 10), -d.cw(), Ceil(d.h() / 10), d.N + 1,
                       -d.w() / d.N, 0);
        }
    },
    /* 16 (38) */
    [](const Dims& d, FoldSet& f) {
        for (int k = 0; k <= 9; ++k)
            f.fold(Round(0.5 * d.W * k - k * d.w()), Round(d.h() * k / 10), d.cw(),
                   Ceil(d.h() / 10), k * (d.N / 2) + d.N, d.w() / d.N, 0);
    },
    /* 17 (39) */
    [](const Dims& d, FoldSet& f) {
        f.fold(0, 0, d.W / 2, d.ch(), d.N, 0, d.h() / d.N);
        f.fold(d.W / 2, d.H, d.W, -d.ch(), d.N + 1, 0, -d.h() / d.N);
    },
    /* 18 (40) */
    [](const Dims& d, FoldSet& f) {
        f.fold(0, 0, d.cw(), d.H / 2, d.N, d.w() / d.N, 0);
        f.fold(d.W, d.H / 2, -d.cw(), d.H, d.N + 1, -d.w() / d.N, 0);
    },
    /* 19 (41) */
    [](const Dims& d, FoldSet& f) {
        for (int k = 0; k <= 9; ++k)
            f.fold(Round(0.75 * d.W * k - k * d.w()), d.H * k / 10, Ceil(d.w() / d.N + 1),
                   Ceil(d.h() / 10), Round(k * (d.N * 0.15) + d.N), d.w() / d.N, 0);
        for (int k = 0; k <= 9; ++k)
            f.fold(Round(d.w() * (k + 1) - 0.75 * d.W * k), d.H * (10 - k) / 10,
                   -Ceil(d.w() / d.N + 1), Ceil(d.h() / 10), Round(k * (d.N * 0.15) + d.N),
                   -d.w() / d.N, 0);
    },
    /* 20 (42) */
    [](const Dims& d, FoldSet& f) {
        for (int k = 0; k <= 9; ++k)
            f.fold(d.W * k / 10, Round(0.75 * d.H * k - k * d.h()), Ceil(d.w() / 10),
                   Ceil(d.h() / d.N + 1), Round(k * (d.N * 0.15) + d.N), 0, d.h() / d.N);
        for (int k = 0; k <= 9; ++k)
            f.fold(d.W * (10 - k) / 10, Round(d.h() * (k + 1) - 0.75 * d.H * k), Ceil(d.w() / 10),
                   -Ceil(d.h() / d.N), Round(k * (d.N * 0.15) + d.N), 0, -d.h() / d.N);
    },
    /* 21 (43) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.W / 2));
        f.fold(0, 0, Ceil((d.w() / M) / 2), d.H, M, d.w() / M, 0);
        f.fold(d.W, 0, -Ceil((d.w() / M) / 2), d.H, M, -d.w() / M, 0);
    },
    /* 22 (44) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.H / 2));
        f.fold(0, 0, d.W, Ceil((d.h() / M) / 2), M, 0, d.h() / M);
        f.fold(0, d.H, d.W, -Ceil((d.h() / M) / 2), M, 0, -d.h() / M);
    },
    /* 23 (45) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.W / 2));
        f.fold(0, 0, Ceil((d.w() / M) / 2), d.H, M, d.w() / M, 0);
        f.fold(2 * d.W, 0, -Ceil((d.w() / M) / 2 + 1), d.H, 2 * M, -d.w() / M, 0);
    },
    /* 24 (46) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.H / 2));
        f.fold(0, 0, d.W, Ceil((d.h() / M) / 2), M, 0, d.h() / M);
        f.fold(0, 2 * d.H, d.W, -Ceil((d.h() / M) / 2 + 1), 2 * M, 0, -d.h() / M);
    },
    /* 25 (47) */
    [](const Dims& d, FoldSet& f) { interlacedBands(d, f, true, kNear, kNearBehind); },
    /* 26 (48) */ [](const Dims& d, FoldSet& f) { interlacedBands(d, f, true, kFar, kFarBehind); },
    /* 27 (49) */ [](const Dims& d, FoldSet& f) { interlacedBands(d, f, true, kNear, kFarBehind); },
    /* 28 (50) */ [](const Dims& d, FoldSet& f) { interlacedBands(d, f, true, kFar, kNearBehind); },
    /* 29 (51) */ [](const Dims& d, FoldSet& f) { interlacedBands(d, f, true, kNear, kFar); },
    /* 30 (52) */
    [](const Dims& d, FoldSet& f) { interlacedBands(d, f, false, kNear, kNearBehind); },
    /* 31 (53) */ [](const Dims& d, FoldSet& f) { interlacedBands(d, f, false, kFar, kFarBehind); },
    /* 32 (54) */
    [](const Dims& d, FoldSet& f) { interlacedBands(d, f, false, kNear, kFarBehind); },
    /* 33 (55) */
    [](const Dims& d, FoldSet& f) { interlacedBands(d, f, false, kFar, kNearBehind); },
    /* 34 (56) */ [](const Dims& d, FoldSet& f) { interlacedBands(d, f, false, kNear, kFar); },
    /* 35 (57) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.H / 2));
        f.fold(0, 0, Ceil((d.w() / M) / 2), d.H, M, d.w() / M, 0);
        f.fold(0, d.H - 1, d.W, -Ceil((d.h() / M) / 2), M, 0, -d.h() / M);
        f.fold(0, -d.H - 1, d.W, Ceil((d.h() / M) / 2 + 1), 2 * M, 0, d.h() / M);
        f.fold(2 * d.W, 0, -Ceil((d.w() / M) / 2 + 1), d.H, 2 * M, -d.w() / M, 0);
    },
    /* 36 (58) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.H / 2));
        f.fold(0, 0, Ceil((d.w() / M) / 2), d.H, M, d.w() / M, 0);
        f.fold(0, 0, d.W, Ceil((d.h() / M) / 2), M, 0, d.h() / M);
        f.fold(0, 2 * d.H, d.W, -Ceil((d.h() / M) / 2 + 1), 2 * M, 0, -d.h() / M);
        f.fold(2 * d.W, 0, -Ceil((d.w() / M) / 2 + 1), d.H, 2 * M, -d.w() / M, 0);
    },
    /* 37 (59) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.H / 2));
        f.fold(d.W - 1, 0, -Ceil((d.w() / M) / 2), d.H, M, -d.w() / M, 0);
        f.fold(0, d.H - 1, d.W, -Ceil((d.h() / M) / 2), M, 0, -d.h() / M);
        f.fold(0, -d.H - 1, d.W, Ceil((d.h() / M) / 2 + 1), 2 * M, 0, d.h() / M);
        f.fold(-d.W - 1, 0, Ceil((d.w() / M) / 2 + 1), d.H, 2 * M, d.w() / M, 0);
    },
    /* 38 (60) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N, d.H / 2));
        f.fold(d.W - 1, 0, -Ceil((d.w() / M) / 2), d.H, M, -d.w() / M, 0);
        f.fold(0, 0, d.W, Ceil((d.h() / M) / 2), M, 0, d.h() / M);
        f.fold(0, 2 * d.H, d.W, -Ceil((d.h() / M) / 2 + 1), 2 * M, 0, -d.h() / M);
        f.fold(-d.W - 1, 0, Ceil((d.w() / M) / 2 + 1), d.H, 2 * M, d.w() / M, 0);
    },
    /* 39 (61) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = std::max(4, d.N / 3);
        for (int k = 1; k <= 10; ++k) {
            if (k % 2 == 1)
                f.fold(Round(d.w() * (k - 1) / 10), -(k - 1) * d.h(), Ceil(d.w() / 10),
                       Ceil(d.h() / M), k * M, 0, d.h() / M);
            else
                f.fold(Round(d.w() * (k - 1) / 10), k * d.h(), Ceil(d.w() / 10), -Ceil(d.h() / M),
                       k * M + 1, 0, -d.h() / M);
        }
    },
    /* 40 (62) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = std::max(4, d.N / 3);
        for (int k = 1; k <= 10; ++k) {
            if (k % 2 == 1)
                f.fold(-(k - 1) * d.w(), Round(d.h() * (k - 1) / 10), Ceil(d.w() / M),
                       Ceil(d.h() / 10), k * M, d.w() / M, 0);
            else
                f.fold(k * d.w(), Round(d.h() * (k - 1) / 10), -Ceil(d.w() / M), Ceil(d.h() / 10),
                       k * M + 1, -d.w() / M, 0);
        }
    },
    /* 41 (63) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N / 4, d.H / 4));
        const int32_t q = Ceil((d.w() / M) / 4);
        for (int pass = 0; pass < 4; ++pass)
            f.fold(pass * q - pass * d.w(), 0, q, d.H, (pass + 1) * M, d.w() / M, 0);
    },
    /* 42 (64) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = d.atLeastOne(std::min(d.N / 4, d.H / 4));
        const int32_t q = Ceil((d.h() / M) / 4);
        for (int pass = 0; pass < 4; ++pass)
            f.fold(0, pass * q - pass * d.h(), d.W, q, (pass + 1) * M, 0, d.h() / M);
    },
};

}  // namespace

void DoUnfold(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kUnfoldMembers))) return;
    FoldSet set(t);
    kUnfoldMembers[member - 1](Dims{t.W, t.H, t.steps()}, set);
    for (;;) {
        t.beginStep();
        const bool more = StepFolds(t, set.folds());
        if (!t.endStep(more)) break;
    }
}

}  // namespace glimmora

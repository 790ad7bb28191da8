// Effects 23-64: one or more folds travel over the screen and reveal the new
// picture in place. Wipes, irises, staggered columns, and interlaced lines whose
// second pass (a fold started one or more screens outside the picture, so that it
// enters only after the first has finished) fills the gaps the first one left.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/moving_rects.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// The folds of one member, filled in slot order by its table row, stepped
// together: one step moves and paints every one of them.
class FoldSet final : public EffectStepper {
  public:
    // With AfterStep the step loop looks at the stop flags only once a step is painted, so at
    // least one step reaches the screen even if a stop is already raised, and the last step's
    // frame is not waited out before the final copy.
    explicit FoldSet(TransitionContext& t) : EffectStepper(StopCheck::AfterStep), t_(t) {}
    void fold(const FoldParams& p) {
        // A fold beyond the array's size is dropped without notice. The interlaced members add 32
        // folds, more than the other rows, so kMaxFolds has to stay at least 32 for them to cover
        // the whole picture.
        if (count_ < folds_.size()) folds_[count_++].Init(p, t_.NewPicture());
    }
    // Only the first count_ slots are passed on, since the rest were never given to Init. Folds
    // may overlap freely: they all reveal the same picture in place, so painting a pixel twice
    // does not change it.
    bool step() override { return stepFolds(t_, {folds_.data(), count_}); }

  private:
    TransitionContext& t_;
    std::array<TFold, kMaxFolds> folds_;
    size_t count_ = 0;
};

// The line members bound their step count by the picture; at least 1, since a
// picture 1 or 2 pixels across would otherwise give 0 and divide by it.
int32_t atLeastOne(int32_t m) {
    return std::max(m, 1);
}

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
    // Rounded up so that 32 bands reach the far side. With 600 pixels across, 18.75 becomes 19,
    // the last band starts at 589 and its end at 608 lies beyond the picture.
    const int32_t band = Ceil((horizontal ? d.h() : d.w()) / 32);
    for (int k = 1; k <= 32; ++k) {
        const BandStart s = k % 2 == 1 ? odd : even;
        // Gives four starts: 0 near, -extent near and behind, extent far, 2 * extent far and
        // behind. With W = 800 and N = 20 a band near and behind starts at -800, moves 40 a step
        // and is at 0 after 20 steps, just when the first pass has crossed. It therefore needs 40
        // steps, against 20 for a near band, 21 for a far one and 41 for one far and behind.
        const int32_t at = (s.far ? extent : 0) + (s.behind ? (s.far ? extent : -extent) : 0);
        const int32_t size = s.far ? -reach : reach;
        const int32_t steps = d.N + (s.far ? 1 : 0) + (s.behind ? d.N : 0);
        // The movement keeps its fraction while the size is rounded up, so the bands neither drift
        // from the picture's length nor leave gaps between two steps.
        const double delta = s.far ? -length / d.N : length / d.N;
        const int32_t across = (k - 1) * band;
        if (horizontal)
            f.fold({.x = at, .y = across, .rw = size, .rh = band, .steps = steps, .dx = delta});
        else
            f.fold({.x = across, .y = at, .rw = band, .rh = size, .steps = steps, .dy = delta});
    }
}

// Members 35-38, with M = min(N, H div 2): vertical lines half a step wide
// from one side and horizontal lines from the top or bottom, each filled in on
// a second pass by a fold that starts one screen beyond the opposite side.
// The four folds, in slot order: the vertical lines, the horizontal lines, the
// horizontal fill, the vertical fill.
struct CrossLinePair {
    FoldParams (*lines)(const Dims& d, int32_t M);
    FoldParams (*fill)(const Dims& d, int32_t M);
};

// With W = 800 and M = 50 a step is 16 pixels: the lines are 8 wide and leave every other 8 pixels
// uncovered. The fill starts at 1600, needs 50 steps to come to the right edge at 800 and 50 more
// to cross, hence 2 * M. It is 9 wide, one pixel more than the gap, to cover what rounding leaves
// open.
constexpr CrossLinePair kLinesFromLeft{
    [](const Dims& d, int32_t M) -> FoldParams {
        return {.rw = Ceil((d.w() / M) / 2), .rh = d.H, .steps = M, .dx = d.w() / M};
    },
    [](const Dims& d, int32_t M) -> FoldParams {
        return {.x = 2 * d.W,
                .rw = -Ceil((d.w() / M) / 2 + 1),
                .rh = d.H,
                .steps = 2 * M,
                .dx = -d.w() / M};
    }};
// The mirror of kLinesFromLeft: the lines run leftwards from the last column, and the fill starts
// one screen beyond the left side and runs rightwards. The sign of the size has to follow the side
// a fold starts from, as a negative size counts back from x.
constexpr CrossLinePair kLinesFromRight{
    [](const Dims& d, int32_t M) -> FoldParams {
        return {
            .x = d.W - 1, .rw = -Ceil((d.w() / M) / 2), .rh = d.H, .steps = M, .dx = -d.w() / M};
    },
    [](const Dims& d, int32_t M) -> FoldParams {
        return {.x = -d.W - 1,
                .rw = Ceil((d.w() / M) / 2 + 1),
                .rh = d.H,
                .steps = 2 * M,
                .dx = d.w() / M};
    }};
// As kLinesFromRight, turned to the vertical axis: the lines climb from the last row and the fill
// comes down from one screen above the picture.
constexpr CrossLinePair kLinesFromBottom{
    [](const Dims& d, int32_t M) -> FoldParams {
        return {
            .y = d.H - 1, .rw = d.W, .rh = -Ceil((d.h() / M) / 2), .steps = M, .dy = -d.h() / M};
    },
    [](const Dims& d, int32_t M) -> FoldParams {
        return {.y = -d.H - 1,
                .rw = d.W,
                .rh = Ceil((d.h() / M) / 2 + 1),
                .steps = 2 * M,
                .dy = d.h() / M};
    }};
// As kLinesFromLeft, turned to the vertical axis: the lines go down from the top and the fill
// climbs from one screen below the picture.
constexpr CrossLinePair kLinesFromTop{
    [](const Dims& d, int32_t M) -> FoldParams {
        return {.rw = d.W, .rh = Ceil((d.h() / M) / 2), .steps = M, .dy = d.h() / M};
    },
    [](const Dims& d, int32_t M) -> FoldParams {
        return {.y = 2 * d.H,
                .rw = d.W,
                .rh = -Ceil((d.h() / M) / 2 + 1),
                .steps = 2 * M,
                .dy = -d.h() / M};
    }};

void crossLines(const Dims& d, FoldSet& f, const CrossLinePair& vertical,
                const CrossLinePair& horizontal) {
    // Both directions share one M, so the two line passes end at the same step and the two fills
    // enter together. H / 2 keeps a vertical step at 2 pixels or more, so that a line and its gap
    // each have at least one: H = 600 and N = 1000 give M = 300.
    const int32_t M = atLeastOne(std::min(d.N, d.H / 2));
    f.fold(vertical.lines(d, M));
    f.fold(horizontal.lines(d, M));
    f.fold(horizontal.fill(d, M));
    f.fold(vertical.fill(d, M));
}

using UnfoldRow = void (*)(const Dims&, FoldSet&);

// One row per member: the folds (X, Y, RW, RH, steps, DX, DY) it adds, in slot order.
constexpr UnfoldRow kUnfoldMembers[] = {
    /* 1 (23) */ [](const Dims& d, FoldSet& f) {
        // The strip is Ceil(W / N) wide but moves by the exact W / N. With W = 1000 and N = 30 it
        // is 34 wide and moves 33.33, so that successive strips overlap slightly instead of
        // leaving unpainted columns.
        f.fold({.rw = d.cw(), .rh = d.H, .steps = d.N, .dx = d.w() / d.N});
    },
    /* 2 (24) */
    [](const Dims& d, FoldSet& f) {
        // From the right edge, with a negative width that counts leftwards from x, and the one
        // step more that a start at the far edge takes.
        f.fold({.x = d.W, .rw = -d.cw(), .rh = d.H, .steps = d.N + 1, .dx = -d.w() / d.N});
    },
    /* 3 (25) */
    [](const Dims& d, FoldSet& f) {
        f.fold({.rw = d.W, .rh = d.ch(), .steps = d.N, .dy = d.h() / d.N});
    },
    /* 4 (26) */
    [](const Dims& d, FoldSet& f) {
        f.fold({.y = d.H, .rw = d.W, .rh = -d.ch(), .steps = d.N + 1, .dy = -d.h() / d.N});
    },
    /* 5 (27) */
    [](const Dims& d, FoldSet& f) {
        // The two folds form a growing corner: this one is its right-hand column, sliding down as
        // it moves right. With W = 800, H = 600 and N = 10, after three moves it spans x 240 to
        // 320 and y -420 to 180.
        f.fold({.y = -d.H,
                .rw = d.cw(),
                .rh = d.H,
                .steps = d.N,
                .dx = d.w() / d.N,
                .dy = d.h() / d.N});
        // The bottom row of the same corner, W + cw wide so that it also fills the square where
        // row and column meet. After the same three moves it spans x -560 to 320 and y 180 to 240,
        // and the revealed part grows from 240 x 180 to 320 x 240. Both folds need equal DX, DY
        // and step counts, or the corner comes apart.
        f.fold({.x = -d.W,
                .rw = d.W + d.cw(),
                .rh = d.ch(),
                .steps = d.N,
                .dx = d.w() / d.N,
                .dy = d.h() / d.N});
    },
    /* 6 (28) */
    [](const Dims& d, FoldSet& f) {
        // The same corner growing from the top right: x values and widths are mirrored, and both
        // folds take the N + 1 steps of a far start.
        f.fold({.x = d.W,
                .y = -d.H,
                .rw = -d.cw(),
                .rh = d.H,
                .steps = d.N + 1,
                .dx = -d.w() / d.N,
                .dy = d.h() / d.N});
        f.fold({.x = 2 * d.W,
                .rw = -(d.W + d.cw()),
                .rh = d.ch(),
                .steps = d.N + 1,
                .dx = -d.w() / d.N,
                .dy = d.h() / d.N});
    },
    /* 7 (29) */
    [](const Dims& d, FoldSet& f) {
        // The same corner growing from the bottom right, mirrored along both axes.
        f.fold({.x = d.W,
                .y = 2 * d.H,
                .rw = -d.cw(),
                .rh = -d.H,
                .steps = d.N + 1,
                .dx = -d.w() / d.N,
                .dy = -d.h() / d.N});
        f.fold({.x = 2 * d.W,
                .y = d.H,
                .rw = -(d.W + d.cw()),
                .rh = -d.ch(),
                .steps = d.N + 1,
                .dx = -d.w() / d.N,
                .dy = -d.h() / d.N});
    },
    /* 8 (30) */
    [](const Dims& d, FoldSet& f) {
        // The same corner growing from the bottom left. Its x starts on the near side, but y
        // starts at the far one, so both folds take N + 1 steps.
        f.fold({.y = 2 * d.H,
                .rw = d.cw(),
                .rh = -d.H,
                .steps = d.N + 1,
                .dx = d.w() / d.N,
                .dy = -d.h() / d.N});
        f.fold({.x = -d.W,
                .y = d.H,
                .rw = d.W + d.cw(),
                .rh = -d.ch(),
                .steps = d.N + 1,
                .dx = d.w() / d.N,
                .dy = -d.h() / d.N});
    },
    /* 9 (31) */
    [](const Dims& d, FoldSet& f) {
        // Each fold crosses only half the width, so a step is half as long as in a full wipe: with
        // W = 800 and N = 20 both sides move 20 pixels a step and meet at 400.
        const double step = d.w() / (2.0 * d.N);
        f.fold({.rw = Ceil(step), .rh = d.H, .steps = d.N, .dx = step});
        f.fold({.x = d.W, .rw = -Ceil(step), .rh = d.H, .steps = d.N + 1, .dx = -step});
    },
    /* 10 (32) */
    [](const Dims& d, FoldSet& f) {
        // Both folds start from the same centre column and part, each crossing half the width in N
        // moves.
        const double step = (d.w() / d.N) / 2;
        f.fold({.x = d.W / 2, .rw = Ceil(step), .rh = d.H, .steps = d.N, .dx = step});
        f.fold({.x = d.W / 2, .rw = -Ceil(step), .rh = d.H, .steps = d.N + 1, .dx = -step});
    },
    /* 11 (33) */
    [](const Dims& d, FoldSet& f) {
        // Each fold is a quarter of the picture that starts diagonally outside its corner and
        // moves to its place in N moves. As the picture is revealed in place, one sees a rectangle
        // growing from each corner towards the middle. With W = 800 and N = 10 the first moves
        // from x = -400 to 0 at 40 a step.
        const int32_t hw = d.W / 2, hh = d.H / 2;
        const double sx = (d.w() / 2) / d.N, sy = (d.h() / 2) / d.N;
        f.fold({.x = -hw, .y = -hh, .rw = hw, .rh = hh, .steps = d.N + 1, .dx = sx, .dy = sy});
        f.fold({.x = d.W + hw,
                .y = d.H + hh,
                .rw = -hw,
                .rh = -hh,
                .steps = d.N + 1,
                .dx = -sx,
                .dy = -sy});
        f.fold(
            {.x = d.W + hw, .y = -hh, .rw = -hw, .rh = hh, .steps = d.N + 2, .dx = -sx, .dy = sy});
        f.fold(
            {.x = -hw, .y = d.H + hh, .rw = hw, .rh = -hh, .steps = d.N + 2, .dx = sx, .dy = -sy});
    },
    /* 12 (34) */
    [](const Dims& d, FoldSet& f) {
        // Each quarter of the picture has its own wipe, and their directions go round clockwise:
        // top left rightwards, top right downwards, bottom right leftwards, bottom left upwards.
        const double sx = (d.w() / 2) / d.N, sy = (d.h() / 2) / d.N;
        const int32_t qw = Ceil((d.w() / d.N) / 2), qh = Ceil((d.h() / d.N) / 2);
        f.fold({.rw = qw, .rh = Ceil(d.h() / 2), .steps = d.N + 1, .dx = sx});
        f.fold({.x = d.W / 2, .rw = Ceil(d.w() / 2), .rh = qh, .steps = d.N + 1, .dy = sy});
        // The folds from the far edges keep a positive size here, so they start wholly outside the
        // picture. With W = 800 and N = 20 this one goes from 800 to 400 in 20 moves, which the
        // extra step allows for.
        f.fold(
            {.x = d.W, .y = d.H / 2, .rw = qw, .rh = Ceil(d.h() / 2), .steps = d.N + 1, .dx = -sx});
        f.fold({.y = d.H, .rw = Ceil(d.w() / 2), .rh = qh, .steps = d.N + 1, .dy = -sy});
    },
    /* 13 (35) */
    [](const Dims& d, FoldSet& f) {
        // Odd columns go down and even ones up. Column starts are rounded and widths rounded up so
        // that neighbours meet: with W = 1024 the second column starts at 102, is 103 wide and
        // ends at 205, where the third begins.
        for (int k = 1; k <= 10; ++k) {
            if (k % 2 == 1)
                f.fold({.x = Round(d.w() * (k - 1) / 10),
                        .rw = Ceil(d.w() / 10),
                        .rh = d.ch(),
                        .steps = d.N,
                        .dy = d.h() / d.N});
            else
                f.fold({.x = Round(d.w() * (k - 1) / 10),
                        .y = d.H,
                        .rw = Ceil(d.w() / 10),
                        .rh = -d.ch(),
                        .steps = d.N + 1,
                        .dy = -d.h() / d.N});
        }
    },
    /* 14 (36) */
    [](const Dims& d, FoldSet& f) {
        // Column k starts k half screens above the top, so it enters about N / 2 steps after its
        // neighbour and gets that many more steps. With H = 600 and N = 20 column 3 starts at
        // -900, moves 30 a step, enters after 30 steps and is done after 50.
        for (int k = 0; k <= 9; ++k)
            f.fold({.x = Round(d.w() * k / 10),
                    .y = Round(0.5 * d.H * k - k * d.h()),
                    .rw = Ceil(d.w() / 10),
                    .rh = d.ch(),
                    .steps = k * (d.N / 2) + d.N,
                    .dy = d.h() / d.N});
    },
    /* 15 (37) */
    [](const Dims& d, FoldSet& f) {
        // The alternating columns of member 13 turned into rows: odd rows go rightwards, even ones
        // leftwards.
        for (int k = 1; k <= 10; ++k) {
            if (k % 2 == 1)
                f.fold({.y = Round(d.h() * (k - 1) / 10),
                        .rw = d.cw(),
                        .rh = Ceil(d.h() / 10),
                        .steps = d.N,
                        .dx = d.w() / d.N});
            else
                f.fold({.x = d.W,
                        .y = Round(d.h() * (k - 1) / 10),
                        .rw = -d.cw(),
                        .rh = Ceil(d.h() / 10),
                        .steps = d.N + 1,
                        .dx = -d.w() / d.N});
        }
    },
    /* 16 (38) */
    [](const Dims& d, FoldSet& f) {
        // The staircase of member 14 turned into rows that enter from the left.
        for (int k = 0; k <= 9; ++k)
            f.fold({.x = Round(0.5 * d.W * k - k * d.w()),
                    .y = Round(d.h() * k / 10),
                    .rw = d.cw(),
                    .rh = Ceil(d.h() / 10),
                    .steps = k * (d.N / 2) + d.N,
                    .dx = d.w() / d.N});
    },
    /* 17 (39) */
    [](const Dims& d, FoldSet& f) {
        f.fold({.rw = d.W / 2, .rh = d.ch(), .steps = d.N, .dy = d.h() / d.N});
        // The width W reaches past the right edge, so an odd width loses no column: with W = 801
        // the left half covers 400 columns and this fold the other 401.
        f.fold({.x = d.W / 2,
                .y = d.H,
                .rw = d.W,
                .rh = -d.ch(),
                .steps = d.N + 1,
                .dy = -d.h() / d.N});
    },
    /* 18 (40) */
    [](const Dims& d, FoldSet& f) {
        f.fold({.rw = d.cw(), .rh = d.H / 2, .steps = d.N, .dx = d.w() / d.N});
        // The height H reaches past the bottom edge and so takes in the odd row that H / 2 leaves
        // over.
        f.fold({.x = d.W,
                .y = d.H / 2,
                .rw = -d.cw(),
                .rh = d.H,
                .steps = d.N + 1,
                .dx = -d.w() / d.N});
    },
    /* 19 (41) */
    [](const Dims& d, FoldSet& f) {
        // Row k starts k quarter screens to the left but gets only 0.15 * N more steps per row, so
        // it stops at W * (1 - k / 10), short of the right edge. With W = 800 and N = 20 row 3
        // starts at -600 and moves 29 times 40 pixels, to 560.
        for (int k = 0; k <= 9; ++k)
            f.fold({.x = Round(0.75 * d.W * k - k * d.w()),
                    .y = d.H * k / 10,
                    .rw = Ceil(d.w() / d.N + 1),
                    .rh = Ceil(d.h() / 10),
                    .steps = Round(k * (d.N * 0.15) + d.N),
                    .dx = d.w() / d.N});
        // The remainder of each row comes from the right, with the rows counted from the bottom.
        // Row 3 is k = 7: it starts at 2200 and moves 41 times 40 pixels, to 560, where the fold
        // from the left stopped. The two loops share their factors 0.75 and 0.15, and changing one
        // alone leaves a gap or an overlap. For k = 0 the row lies just below the picture, as row
        // 0 is crossed entirely from the left.
        for (int k = 0; k <= 9; ++k)
            f.fold({.x = Round(d.w() * (k + 1) - 0.75 * d.W * k),
                    .y = d.H * (10 - k) / 10,
                    .rw = -Ceil(d.w() / d.N + 1),
                    .rh = Ceil(d.h() / 10),
                    .steps = Round(k * (d.N * 0.15) + d.N),
                    .dx = -d.w() / d.N});
    },
    /* 20 (42) */
    [](const Dims& d, FoldSet& f) {
        // Member 19 turned into columns: column k comes down as far as H * (1 - k / 10).
        for (int k = 0; k <= 9; ++k)
            f.fold({.x = d.W * k / 10,
                    .y = Round(0.75 * d.H * k - k * d.h()),
                    .rw = Ceil(d.w() / 10),
                    .rh = Ceil(d.h() / d.N + 1),
                    .steps = Round(k * (d.N * 0.15) + d.N),
                    .dy = d.h() / d.N});
        // These folds climb to meet the ones above, with the columns counted from the right; k = 0
        // lies just beyond the right edge.
        for (int k = 0; k <= 9; ++k)
            f.fold({.x = d.W * (10 - k) / 10,
                    .y = Round(d.h() * (k + 1) - 0.75 * d.H * k),
                    .rw = Ceil(d.w() / 10),
                    .rh = -Ceil(d.h() / d.N),
                    .steps = Round(k * (d.N * 0.15) + d.N),
                    .dy = -d.h() / d.N});
    },
    /* 21 (43) */
    [](const Dims& d, FoldSet& f) {
        // At most W / 2 steps, so a step is at least 2 pixels and a half step at least one.
        const int32_t M = atLeastOne(std::min(d.N, d.W / 2));
        f.fold({.rw = Ceil((d.w() / M) / 2), .rh = d.H, .steps = M, .dx = d.w() / M});
        // The lines from the right fall into the gaps of those from the left. With W = 800 and M =
        // 100 the first fold covers 0 to 4, 8 to 12 and so on, this one 796 to 800, 788 to 792 and
        // so on, so one pass of M steps is enough.
        f.fold({.x = d.W, .rw = -Ceil((d.w() / M) / 2), .rh = d.H, .steps = M, .dx = -d.w() / M});
    },
    /* 22 (44) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = atLeastOne(std::min(d.N, d.H / 2));
        f.fold({.rw = d.W, .rh = Ceil((d.h() / M) / 2), .steps = M, .dy = d.h() / M});
        f.fold({.y = d.H, .rw = d.W, .rh = -Ceil((d.h() / M) / 2), .steps = M, .dy = -d.h() / M});
    },
    /* 23 (45) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = atLeastOne(std::min(d.N, d.W / 2));
        f.fold({.rw = Ceil((d.w() / M) / 2), .rh = d.H, .steps = M, .dx = d.w() / M});
        // Here the gaps are filled only after the first pass: the fold needs M steps to reach the
        // right edge from 2 * W and M more to cross.
        f.fold({.x = 2 * d.W,
                .rw = -Ceil((d.w() / M) / 2 + 1),
                .rh = d.H,
                .steps = 2 * M,
                .dx = -d.w() / M});
    },
    /* 24 (46) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = atLeastOne(std::min(d.N, d.H / 2));
        f.fold({.rw = d.W, .rh = Ceil((d.h() / M) / 2), .steps = M, .dy = d.h() / M});
        f.fold({.y = 2 * d.H,
                .rw = d.W,
                .rh = -Ceil((d.h() / M) / 2 + 1),
                .steps = 2 * M,
                .dy = -d.h() / M});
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
    [](const Dims& d, FoldSet& f) { crossLines(d, f, kLinesFromLeft, kLinesFromBottom); },
    /* 36 (58) */
    [](const Dims& d, FoldSet& f) { crossLines(d, f, kLinesFromLeft, kLinesFromTop); },
    /* 37 (59) */
    [](const Dims& d, FoldSet& f) { crossLines(d, f, kLinesFromRight, kLinesFromBottom); },
    /* 38 (60) */
    [](const Dims& d, FoldSet& f) { crossLines(d, f, kLinesFromRight, kLinesFromTop); },
    /* 39 (61) */
    [](const Dims& d, FoldSet& f) {
        // The columns play one after another, each in M steps, so the whole takes about 10 * M;
        // the lower bound of 4 keeps a column from appearing in one jump when N is small.
        const int32_t M = std::max(4, d.N / 3);
        for (int k = 1; k <= 10; ++k) {
            // Column k waits k - 1 screens outside its edge. With N = 30, M is 10: column 3 starts
            // at -2 * H, enters after 20 steps and is done at step 30, while column 4 starts at 4
            // * H, three screens below the bottom edge.
            if (k % 2 == 1)
                f.fold({.x = Round(d.w() * (k - 1) / 10),
                        .y = -(k - 1) * d.H,
                        .rw = Ceil(d.w() / 10),
                        .rh = Ceil(d.h() / M),
                        .steps = k * M,
                        .dy = d.h() / M});
            else
                f.fold({.x = Round(d.w() * (k - 1) / 10),
                        .y = k * d.H,
                        .rw = Ceil(d.w() / 10),
                        .rh = -Ceil(d.h() / M),
                        .steps = k * M + 1,
                        .dy = -d.h() / M});
        }
    },
    /* 40 (62) */
    [](const Dims& d, FoldSet& f) {
        // Member 39 turned into rows, which run alternately from the left and from the right.
        const int32_t M = std::max(4, d.N / 3);
        for (int k = 1; k <= 10; ++k) {
            if (k % 2 == 1)
                f.fold({.x = -(k - 1) * d.W,
                        .y = Round(d.h() * (k - 1) / 10),
                        .rw = Ceil(d.w() / M),
                        .rh = Ceil(d.h() / 10),
                        .steps = k * M,
                        .dx = d.w() / M});
            else
                f.fold({.x = k * d.W,
                        .y = Round(d.h() * (k - 1) / 10),
                        .rw = -Ceil(d.w() / M),
                        .rh = Ceil(d.h() / 10),
                        .steps = k * M + 1,
                        .dx = -d.w() / M});
        }
    },
    /* 41 (63) */
    [](const Dims& d, FoldSet& f) {
        const int32_t M = atLeastOne(std::min(d.N / 4, d.H / 4));
        // Each pass covers a quarter of a step, rounded up, and four passes of M steps make about
        // N in all.
        const int32_t q = Ceil((d.w() / M) / 4);
        // Pass p starts p screens out and p quarters further in, so it enters when the pass before
        // has crossed and lands beside its lines. With W = 800 and M = 20 a step is 40 and q is
        // 10: pass 2 starts at -1580, is at 20 after 40 moves and covers 20 to 30 of every 40
        // pixels.
        for (int pass = 0; pass < 4; ++pass)
            f.fold({.x = pass * q - pass * d.W,
                    .rw = q,
                    .rh = d.H,
                    .steps = (pass + 1) * M,
                    .dx = d.w() / M});
    },
    /* 42 (64) */
    [](const Dims& d, FoldSet& f) {
        // H / 4 keeps a step at 4 pixels or more, so each of the four passes has at least one row
        // of its own.
        const int32_t M = atLeastOne(std::min(d.N / 4, d.H / 4));
        const int32_t q = Ceil((d.h() / M) / 4);
        for (int pass = 0; pass < 4; ++pass)
            f.fold({.y = pass * q - pass * d.H,
                    .rw = d.W,
                    .rh = q,
                    .steps = (pass + 1) * M,
                    .dy = d.h() / M});
    },
};

}  // namespace

Stepper DoUnfold(TransitionContext& t, int member) {
    // Without a stepper Execute skips the step loop and goes straight to the final copy.
    if (member < 1 || member > int(std::size(kUnfoldMembers))) return nullptr;
    auto set = std::make_unique<FoldSet>(t);
    // The row reads the step count once, here, and fixes every fold's size, movement and step
    // count before the first step; a later change of TransSteps does not reach them.
    kUnfoldMembers[member - 1](Dims{t.W, t.H, t.steps()}, *set);
    return set;
}

}  // namespace glimmora

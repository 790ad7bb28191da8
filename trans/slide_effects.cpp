// Effects 1-22: pieces of a picture slide in over the old one (in "Door Open" the
// old picture's halves slide apart while two folds reveal the new one between them).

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

// The slides and folds of one member, filled in slot order by its table row,
// stepped together: one step moves and paints every one of them.
class SlideSet final : public EffectStepper {
  public:
    // Keeps a reference to t, as does each later step, so the context must outlive the stepper.
    explicit SlideSet(TransitionContext& t) : EffectStepper(StopCheck::AfterStep), t_(t) {}

    // A region of the new picture.
    void slide(const SlideParams& p) { add(t_.NewPicture(), p); }
    // A region of the old picture.
    void oldSlide(const SlideParams& p) { add(t_.OldPicture(), p); }
    // Folds draw on the new picture; there is no variant for the old one. Like add, this ignores a
    // call once the array is full, so a row with more folds than kMaxSlideFolds would lose the
    // extra ones without any error.
    void fold(const FoldParams& p) {
        if (foldCount_ < folds_.size()) folds_[foldCount_++].Init(p, t_.NewPicture());
    }

    // Passes on just the filled slots, as spans built afresh on each call; the entries past the
    // two counts were never given to Init.
    bool step() override {
        return stepSlides(t_, {slides_.data(), slideCount_}, {folds_.data(), foldCount_});
    }

  private:
    // The bounds test comes before the increment, so slideCount_ never exceeds the array. A slide
    // beyond kMaxSlides is dropped silently: raise that constant before adding a row that needs
    // more. The largest rows here, 19 and 20, add 20 slides each.
    void add(const Bitmap32& picture, const SlideParams& p) {
        if (slideCount_ < slides_.size()) slides_[slideCount_++].Init(p, picture);
    }

    TransitionContext& t_;
    std::array<TSlide, kMaxSlides> slides_;
    std::array<TFold, kMaxSlideFolds> folds_;
    // The first slideCount_ slides and the first foldCount_ folds have been through Init; slots
    // are filled from 0 without gaps and are not released.
    size_t slideCount_ = 0;
    size_t foldCount_ = 0;
};

using SlideRow = void (*)(const Dims&, SlideSet&);

// One row per member: the slides (region; start; step; steps) and folds it adds, in slot order.
constexpr SlideRow kSlideMembers[] = {
    /* 1 */ [](const Dims& d, SlideSet& s) {
        // x0 and y0 are offsets from the region's resting place, not positions, so start + steps ·
        // step should come to 0. For W = 800 and N = 40 that is −800 + 40 · 20 = 0, a diagonal
        // entry from the top left. The division is in floating point: with W = 801 the step is
        // 20.025, where a whole 20 would end a pixel short.
        s.slide({.region = {0, 0, d.W, d.H},
                 .x0 = -d.W,
                 .y0 = -d.H,
                 .dx = d.w() / d.N,
                 .dy = d.h() / d.N,
                 .steps = d.N});
    },
    /* 2 */
    [](const Dims& d, SlideSet& s) {
        // The signs of the start choose the side the picture enters from, and each step has the
        // opposite sign: here from the top right.
        s.slide({.region = {0, 0, d.W, d.H},
                 .x0 = d.W,
                 .y0 = -d.H,
                 .dx = -d.w() / d.N,
                 .dy = d.h() / d.N,
                 .steps = d.N});
    },
    /* 3 */
    [](const Dims& d, SlideSet& s) {
        s.slide({.region = {0, 0, d.W, d.H},
                 .x0 = d.W,
                 .y0 = d.H,
                 .dx = -d.w() / d.N,
                 .dy = -d.h() / d.N,
                 .steps = d.N});
    },
    /* 4 */
    [](const Dims& d, SlideSet& s) {
        s.slide({.region = {0, 0, d.W, d.H},
                 .x0 = -d.W,
                 .y0 = d.H,
                 .dx = d.w() / d.N,
                 .dy = -d.h() / d.N,
                 .steps = d.N});
    },
    /* 5 */
    [](const Dims& d, SlideSet& s) {
        // Only the x fields are set, and the others keep their defaults. Rows 5 to 8 enter from
        // the left, right, bottom and top.
        s.slide({.region = {0, 0, d.W, d.H}, .x0 = -d.W, .dx = d.w() / d.N, .steps = d.N});
    },
    /* 6 */
    [](const Dims& d, SlideSet& s) {
        s.slide({.region = {0, 0, d.W, d.H}, .x0 = d.W, .dx = -d.w() / d.N, .steps = d.N});
    },
    /* 7 */
    [](const Dims& d, SlideSet& s) {
        s.slide({.region = {0, 0, d.W, d.H}, .y0 = d.H, .dy = -d.h() / d.N, .steps = d.N});
    },
    /* 8 */
    [](const Dims& d, SlideSet& s) {
        s.slide({.region = {0, 0, d.W, d.H}, .y0 = -d.H, .dy = d.h() / d.N, .steps = d.N});
    },
    /* 9 */
    [](const Dims& d, SlideSet& s) {
        // Each half has only half the width to cover, so its step is halved too and it still
        // arrives after N steps: W = 800, N = 40 gives −400 + 40 · 10 = 0.
        s.slide({.region = {0, 0, d.W / 2, d.H},
                 .x0 = -(d.W / 2),
                 .dx = (d.w() / d.N) / 2,
                 .steps = d.N});
        s.slide({.region = {d.W / 2, 0, d.W, d.H},
                 .x0 = d.W / 2,
                 .dx = -(d.w() / d.N) / 2,
                 .steps = d.N});
    },
    /* 10 */
    [](const Dims& d, SlideSet& s) {
        // The old halves start one rounded step inward, so the first move brings them to their
        // resting place and the rest carry them outwards. With W = 400 and N = 20 the left half
        // starts at +10, is at 0 after one step and at −190 after twenty; the right half mirrors
        // it.
        s.oldSlide({.region = {0, 0, d.W / 2, d.H},
                    .x0 = Round((d.w() / d.N) / 2),
                    .dx = -(d.w() / d.N) / 2,
                    .steps = d.N});
        s.oldSlide({.region = {d.W / 2, 0, d.W, d.H},
                    .x0 = Round(-(d.w() / d.N) / 2),
                    .dx = (d.w() / d.N) / 2,
                    .steps = d.N});
        s.fold({.x = d.W / 2 - 1,
                .rw = Ceil((d.w() / d.N) / 2),
                .rh = d.H,
                .steps = d.N,
                .dx = (d.w() / d.N) / 2});
        // The mirror of the first fold: rw and dx are negative, and it sits on the other side of
        // the middle. Its count is N + 1, not N, so the two folds don't run for the same number of
        // steps.
        s.fold({.x = d.W / 2 + 1,
                .rw = -Ceil((d.w() / d.N) / 2),
                .rh = d.H,
                .steps = d.N + 1,
                .dx = -(d.w() / d.N) / 2});
    },
    /* 11 */
    [](const Dims& d, SlideSet& s) {
        const int32_t hw = d.W / 2, hh = d.H / 2;
        const double sx = (d.w() / d.N) / 2, sy = (d.h() / d.N) / 2;
        // Each quarter moves on both axes at once, from its own corner of the picture: W = 400, H
        // = 300, N = 50 gives an offset of (−200, −150) and a step of (4, 3).
        s.slide({.region = {0, 0, hw, hh}, .x0 = -hw, .y0 = -hh, .dx = sx, .dy = sy, .steps = d.N});
        s.slide(
            {.region = {hw, 0, d.W, hh}, .x0 = hw, .y0 = -hh, .dx = -sx, .dy = sy, .steps = d.N});
        s.slide(
            {.region = {0, hh, hw, d.H}, .x0 = -hw, .y0 = hh, .dx = sx, .dy = -sy, .steps = d.N});
        s.slide(
            {.region = {hw, hh, d.W, d.H}, .x0 = hw, .y0 = hh, .dx = -sx, .dy = -sy, .steps = d.N});
    },
    /* 12 */
    [](const Dims& d, SlideSet& s) {
        const int32_t hw = d.W / 2, hh = d.H / 2;
        const double sx = (d.w() / d.N) / 2, sy = (d.h() / d.N) / 2;
        // Unlike row 11, each quarter moves along one axis, each from a different side: top left
        // from the left, top right from above, bottom left from below, bottom right from the
        // right.
        s.slide({.region = {0, 0, hw, hh}, .x0 = -hw, .dx = sx, .steps = d.N});
        s.slide({.region = {hw, 0, d.W, hh}, .y0 = -hh, .dy = sy, .steps = d.N});
        s.slide({.region = {0, hh, hw, d.H}, .y0 = hh, .dy = -sy, .steps = d.N});
        s.slide({.region = {hw, hh, d.W, d.H}, .x0 = hw, .dx = -sx, .steps = d.N});
    },
    /* 13 */
    [](const Dims& d, SlideSet& s) {
        // The odd tenths drop from above and the even ones, below, rise from the bottom.
        // Multiplying before dividing makes neighbours share an edge, so no column is missed: W =
        // 105 gives edges 0, 10, 21, 31 and so on up to 105.
        for (int k = 1; k <= 5; ++k)
            s.slide({.region = {d.W * (2 * k - 2) / 10, 0, d.W * (2 * k - 1) / 10, d.H},
                     .y0 = -d.H,
                     .dy = d.h() / d.N,
                     .steps = d.N});
        for (int k = 1; k <= 5; ++k)
            s.slide({.region = {d.W * (2 * k - 1) / 10, 0, d.W * 2 * k / 10, d.H},
                     .y0 = d.H,
                     .dy = -d.h() / d.N,
                     .steps = d.N});
    },
    /* 14 */
    [](const Dims& d, SlideSet& s) {
        // All bands move at the same speed, but each starts a quarter of the height further out
        // than the one before and takes N / 4 more steps, so they land one after another from left
        // to right. For H = 400, N = 40, k = 3 the start is 600 − 1200 = −600, and 20 + 40 = 60
        // steps of 10 bring it to 0.
        for (int k = 1; k <= 10; ++k)
            s.slide({.region = {d.W * (k - 1) / 10, 0, d.W * k / 10, d.H},
                     .y0 = Round(0.75 * d.H * (k - 1) - k * d.h()),
                     .dy = d.h() / d.N,
                     .steps = (k - 1) * (d.N / 4) + d.N});
    },
    /* 15 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 5; ++k)
            s.slide({.region = {0, d.H * (2 * k - 2) / 10, d.W, d.H * (2 * k - 1) / 10},
                     .x0 = -d.W,
                     .dx = d.w() / d.N,
                     .steps = d.N});
        for (int k = 1; k <= 5; ++k)
            s.slide({.region = {0, d.H * (2 * k - 1) / 10, d.W, d.H * 2 * k / 10},
                     .x0 = d.W,
                     .dx = -d.w() / d.N,
                     .steps = d.N});
    },
    /* 16 */
    [](const Dims& d, SlideSet& s) {
        // Row 14 turned on its side: the strips come from the left and land from the top down.
        for (int k = 1; k <= 10; ++k)
            s.slide({.region = {0, d.H * (k - 1) / 10, d.W, d.H * k / 10},
                     .x0 = Round(0.75 * d.W * (k - 1) - k * d.w()),
                     .dx = d.w() / d.N,
                     .steps = (k - 1) * (d.N / 4) + d.N});
    },
    /* 17 */
    [](const Dims& d, SlideSet& s) {
        s.slide({.region = {0, 0, d.W / 2, d.H}, .y0 = -d.H, .dy = d.h() / d.N, .steps = d.N});
        s.slide({.region = {d.W / 2, 0, d.W, d.H}, .y0 = d.H, .dy = -d.h() / d.N, .steps = d.N});
    },
    /* 18 */
    [](const Dims& d, SlideSet& s) {
        s.slide({.region = {0, 0, d.W, d.H / 2}, .x0 = -d.W, .dx = d.w() / d.N, .steps = d.N});
        s.slide({.region = {0, d.H / 2, d.W, d.H}, .x0 = d.W, .dx = -d.w() / d.N, .steps = d.N});
    },
    /* 19 */
    [](const Dims& d, SlideSet& s) {
        // These pieces form a staircase, full width in the top strip and a tenth narrower in each
        // strip below, landing from the top down.
        for (int k = 1; k <= 10; ++k)
            s.slide({.region = {0, d.H * (k - 1) / 10, Round(d.W - d.W * (0.1 * (k - 1))),
                                d.H * k / 10},
                     .x0 = Round(0.75 * d.W * (k - 1) - k * d.w()),
                     .dx = d.w() / d.N,
                     .steps = (k - 1) * (d.N / 4) + d.N});
        // The other side of the staircase, counted from the bottom strip up and entering from the
        // right. In the third strip with W = 100, the left piece (k = 3) ends at 80 and the right
        // piece (k = 8) begins at 80. At k = 10 the right piece has no width, as the left one
        // fills the top strip.
        for (int k = 1; k <= 10; ++k)
            s.slide(
                {.region = {Round(d.W * (0.1 * k)), d.H * (10 - k) / 10, d.W, d.H * (11 - k) / 10},
                 .x0 = Round(d.w() * k - 0.75 * d.W * (k - 1)),
                 .dx = -d.w() / d.N,
                 .steps = (k - 1) * (d.N / 4) + d.N});
    },
    /* 20 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide({.region = {d.W * (k - 1) / 10, 0, d.W * k / 10,
                                Round(d.H - d.H * (0.1 * (k - 1)))},
                     .y0 = Round(0.75 * d.H * (k - 1) - k * d.h()),
                     .dy = d.h() / d.N,
                     .steps = (k - 1) * (d.N / 4) + d.N});
        // The lower piece begins one row higher than the matching edge of the upper piece, so the
        // two overlap by a row: with H = 100, the third column has 0 to 80 from above and 79 to
        // 100 from below.
        for (int k = 1; k <= 10; ++k)
            s.slide({.region = {d.W * (10 - k) / 10, Round(d.H * (0.1 * k)) - 1,
                                d.W * (11 - k) / 10, d.H},
                     .y0 = Round(d.h() * k - 0.75 * d.H * (k - 1)),
                     .dy = -d.h() / d.N,
                     .steps = (k - 1) * (d.N / 4) + d.N});
    },
    /* 21 */
    [](const Dims& d, SlideSet& s) {
        // Each band travels only about its own width, so all ten finish together. With W = 200 and
        // N = 20, each starts 20 to the left and moves 1 per step.
        for (int k = 1; k <= 10; ++k)
            s.slide({.region = {d.W * (k - 1) / 10, 0, d.W * k / 10, d.H},
                     .x0 = -Ceil(d.w() / 10),
                     .dx = (d.w() / 10) / d.N,
                     .steps = d.N});
    },
    /* 22 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide({.region = {d.W * (k - 1) / 10, 0, d.W * k / 10, d.H},
                     .x0 = Ceil(d.w() / 10),
                     .dx = -(d.w() / 10) / d.N,
                     .steps = d.N});
    },
};

}  // namespace

Stepper DoSlide(TransitionContext& t, int member) {
    // Members count from 1 and the table from 0, so this test must stay ahead of the lookup; an
    // unknown member gives a null stepper.
    if (member < 1 || member > int(std::size(kSlideMembers))) return nullptr;
    auto set = std::make_unique<SlideSet>(t);
    // The row fills the set completely before it is returned. Each row divides by N, so steps()
    // must not be 0.
    kSlideMembers[member - 1](Dims{t.W, t.H, t.steps()}, *set);
    return set;
}

}  // namespace glimmora

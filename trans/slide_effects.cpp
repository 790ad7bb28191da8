// Effects 1-22: pieces of a picture slide in over the old one (in "Door Open" the
// old picture's halves slide apart while two folds reveal the new one between them).

#include <array>
#include <cstddef>

#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/moving_rects.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// The slides and folds of one member, filled in slot order by its table row.
class SlideSet {
  public:
    explicit SlideSet(TransitionContext& t) : t_(t), N(t.steps()) {}

    // A region [left, right) x [top, bottom) of the new picture, starting at offset
    // (x0, y0) from its home place and moving (dx, dy) per step, for `steps` steps.
    void slide(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x0, int32_t y0,
               double dx, double dy, int32_t steps) {
        add(t_.NewPicture(), left, top, right, bottom, x0, y0, dx, dy, steps);
    }
    void slide(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x0, int32_t y0,
               double dx, double dy) {
        slide(left, top, right, bottom, x0, y0, dx, dy, N);
    }
    // The same for a region of the old picture.
    void oldSlide(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x0, int32_t y0,
                  double dx, double dy) {
        add(t_.OldPicture(), left, top, right, bottom, x0, y0, dx, dy, N);
    }
    void fold(double x, double y, double rw, double rh, int32_t steps, double dx, double dy) {
        if (foldCount_ < folds_.size())
            folds_[foldCount_++].Init(x, y, rw, rh, steps, dx, dy, t_.NewPicture());
    }

    std::span<TSlide> slides() { return {slides_.data(), slideCount_}; }
    std::span<TFold> folds() { return {folds_.data(), foldCount_}; }

  private:
    void add(const Bitmap32& picture, int32_t left, int32_t top, int32_t right, int32_t bottom,
             int32_t x0, int32_t y0, double dx, double dy, int32_t steps) {
        if (slideCount_ < slides_.size())
            slides_[slideCount_++].Init(x0, y0, steps, dx, dy, left, top, right, bottom, picture);
    }

    TransitionContext& t_;
    std::array<TSlide, kMaxSlides> slides_;
    std::array<TFold, kMaxSlideFolds> folds_;
    size_t slideCount_ = 0;
    size_t foldCount_ = 0;

  public:
    const int32_t N;
};

// W, H and N as the table rows use them; a slash is real division.
struct Dims {
    int32_t W, H, N;
    double w() const { return W; }
    double h() const { return H; }
    double n() const { return N; }
};

using SlideRow = void (*)(const Dims&, SlideSet&);

// One row per member: slide(region left, top, right, bottom; start x0, y0; step dx, dy[; steps]).
constexpr SlideRow kSlideMembers[] = {
    /* 1 */ [](const Dims& d, SlideSet& s) {
        s.slide(0, 0, d.W, d.H, -d.W, -d.H, d.w() / d.N, d.h() / d.N);
    },
    /* 2 */
    [](const Dims& d, SlideSet& s) {
        s.slide(0, 0, d.W, d.H, d.W, -d.H, -d.w() / d.N, d.h() / d.N);
    },
    /* 3 */
    [](const Dims& d, SlideSet& s) {
        s.slide(0, 0, d.W, d.H, d.W, d.H, -d.w() / d.N, -d.h() / d.N);
    },
    /* 4 */
    [](const Dims& d, SlideSet& s) {
        s.slide(0, 0, d.W, d.H, -d.W, d.H, d.w() / d.N, -d.h() / d.N);
    },
    /* 5 */ [](const Dims& d, SlideSet& s) { s.slide(0, 0, d.W, d.H, -d.W, 0, d.w() / d.N, 0); },
    /* 6 */ [](const Dims& d, SlideSet& s) { s.slide(0, 0, d.W, d.H, d.W, 0, -d.w() / d.N, 0); },
    /* 7 */ [](const Dims& d, SlideSet& s) { s.slide(0, 0, d.W, d.H, 0, d.H, 0, -d.h() / d.N); },
    /* 8 */ [](const Dims& d, SlideSet& s) { s.slide(0, 0, d.W, d.H, 0, -d.H, 0, d.h() / d.N); },
    /* 9 */
    [](const Dims& d, SlideSet& s) {
        s.slide(0, 0, d.W / 2, d.H, -(d.W / 2), 0, (d.w() / d.N) / 2, 0);
        s.slide(d.W / 2, 0, d.W, d.H, d.W / 2, 0, -(d.w() / d.N) / 2, 0);
    },
    /* 10 */
    [](const Dims& d, SlideSet& s) {
        s.oldSlide(0, 0, d.W / 2, d.H, Round((d.w() / d.N) / 2), 0, -(d.w() / d.N) / 2, 0);
        s.oldSlide(d.W / 2, 0, d.W, d.H, Round(-(d.w() / d.N) / 2), 0, (d.w() / d.N) / 2, 0);
        s.fold(d.W / 2 - 1, 0, Ceil((d.w() / d.N) / 2), d.H, d.N, (d.w() / d.N) / 2, 0);
        s.fold(d.W / 2 + 1, 0, -Ceil((d.w() / d.N) / 2), d.H, d.N + 1, -(d.w() / d.N) / 2, 0);
    },
    /* 11 */
    [](const Dims& d, SlideSet& s) {
        const int32_t hw = d.W / 2, hh = d.H / 2;
        const double sx = (d.w() / d.N) / 2, sy = (d.h() / d.N) / 2;
        s.slide(0, 0, hw, hh, -hw, -hh, sx, sy);
        s.slide(hw, 0, d.W, hh, hw, -hh, -sx, sy);
        s.slide(0, hh, hw, d.H, -hw, hh, sx, -sy);
        s.slide(hw, hh, d.W, d.H, hw, hh, -sx, -sy);
    },
    /* 12 */
    [](const Dims& d, SlideSet& s) {
        const int32_t hw = d.W / 2, hh = d.H / 2;
        const double sx = (d.w() / d.N) / 2, sy = (d.h() / d.N) / 2;
        s.slide(0, 0, hw, hh, -hw, 0, sx, 0);
        s.slide(hw, 0, d.W, hh, 0, -hh, 0, sy);
        s.slide(0, hh, hw, d.H, 0, hh, 0, -sy);
        s.slide(hw, hh, d.W, d.H, hw, 0, -sx, 0);
    },
    /* 13 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 5; ++k)
            s.slide(d.W * (2 * k - 2) / 10, 0, d.W * (2 * k - 1) / 10, d.H, 0, -d.H, 0,
                    d.h() / d.N);
        for (int k = 1; k <= 5; ++k)
            s.slide(d.W * (2 * k - 1) / 10, 0, d.W * 2 * k / 10, d.H, 0, d.H, 0, -d.h() / d.N);
    },
    /* 14 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide(d.W * (k - 1) / 10, 0, d.W * k / 10, d.H, 0,
                    Round(0.75 * d.H * (k - 1) - k * d.h()), 0, d.h() / d.N,
                    (k - 1) * (d.N / 4) + d.N);
    },
    /* 15 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 5; ++k)
            s.slide(0, d.H * (2 * k - 2) / 10, d.W, d.H * (2 * k - 1) / 10, -d.W, 0, d.w() / d.N,
                    0);
        for (int k = 1; k <= 5; ++k)
            s.slide(0, d.H * (2 * k - 1) / 10, d.W, d.H * 2 * k / 10, d.W, 0, -d.w() / d.N, 0);
    },
    /* 16 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide(0, d.H * (k - 1) / 10, d.W, d.H * k / 10,
                    Round(0.75 * d.W * (k - 1) - k * d.w()), 0, d.w() / d.N, 0,
                    (k - 1) * (d.N / 4) + d.N);
    },
    /* 17 */
    [](const Dims& d, SlideSet& s) {
        s.slide(0, 0, d.W / 2, d.H, 0, -d.H, 0, d.h() / d.N);
        s.slide(d.W / 2, 0, d.W, d.H, 0, d.H, 0, -d.h() / d.N);
    },
    /* 18 */
    [](const Dims& d, SlideSet& s) {
        s.slide(0, 0, d.W, d.H / 2, -d.W, 0, d.w() / d.N, 0);
        s.slide(0, d.H / 2, d.W, d.H, d.W, 0, -d.w() / d.N, 0);
    },
    /* 19 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide(0, d.H * (k - 1) / 10, Round(d.W - d.W * (0.1 * (k - 1))), d.H * k / 10,
                    Round(0.75 * d.W * (k - 1) - k * d.w()), 0, d.w() / d.N, 0,
                    (k - 1) * (d.N / 4) + d.N);
        for (int k = 1; k <= 10; ++k)
            s.slide(Round(d.W * (0.1 * k)), d.H * (10 - k) / 10, d.W, d.H * (11 - k) / 10,
                    Round(d.w() * k - 0.75 * d.W * (k - 1)), 0, -d.w() / d.N, 0,
                    (k - 1) * (d.N / 4) + d.N);
    },
    /* 20 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide(d.W * (k - 1) / 10, 0, d.W * k / 10, Round(d.H - d.H * (0.1 * (k - 1))), 0,
                    Round(0.75 * d.H * (k - 1) - k * d.h()), 0, d.h() / d.N,
                    (k - 1) * (d.N / 4) + d.N);
        for (int k = 1; k <= 10; ++k)
            s.slide(d.W * (10 - k) / 10, Round(d.H * (0.1 * k)) - 1, d.W * (11 - k) / 10, d.H, 0,
                    Round(d.h() * k - 0.75 * d.H * (k - 1)), 0, -d.h() / d.N,
                    (k - 1) * (d.N / 4) + d.N);
    },
    /* 21 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide(d.W * (k - 1) / 10, 0, d.W * k / 10, d.H, -Ceil(d.w() / 10), 0,
                    (d.w() / 10) / d.N, 0);
    },
    /* 22 */
    [](const Dims& d, SlideSet& s) {
        for (int k = 1; k <= 10; ++k)
            s.slide(d.W * (k - 1) / 10, 0, d.W * k / 10, d.H, Ceil(d.w() / 10), 0,
                    -(d.w() / 10) / d.N, 0);
    },
};

}  // namespace

void DoSlide(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kSlideMembers))) return;
    SlideSet set(t);
    kSlideMembers[member - 1](Dims{t.W, t.H, set.N}, set);
    for (;;) {
        t.beginStep();
        const bool more = StepSlides(t, set.slides(), set.folds());
        if (!t.endStep(more)) break;
    }
}

}  // namespace glimmora

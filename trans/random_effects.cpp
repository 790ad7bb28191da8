// Effects 96-100: the new picture revealed piece by piece in random order:
// horizontal or vertical bands, grid cells, or ellipses centred on grid points.
// WorkPicture starts as the old picture; each step paints its batch of pieces
// into it and the whole WorkPicture is shown.
//
// A batch is painted piece by piece, straight from NewPicture: the result is
// that of painting through the union of the batch's pieces, without building
// a region of hundreds of small shapes every step.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/blit.h"
#include "core/rasterise.h"
#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// Piece e of a batch painted from picture into work; d is the member's divisor.
// Bands are numbered e = 0..d−1; cells (x, y), x, y = 0..d, are numbered
// e = x + (d + 1)·y.
using PaintPiece = void (*)(Bitmap32& work, const Bitmap32& picture, const Dims& s, int32_t d,
                            int32_t e);

void copyEllipse(Bitmap32& dst, const Bitmap32& src, const Rect& box) {
    const RoundRectRows ellipse = RoundRectRows::ellipse(box);
    const int32_t y0 = std::max(ellipse.top(), 0), y1 = std::min(ellipse.bottom(), dst.height());
    for (int32_t y = y0; y < y1; ++y) {
        const Span s = ellipse.row(y);
        const int32_t l = std::max(s.left, 0), r = std::min(s.right, dst.width());
        if (l < r) std::memcpy(dst.row(y) + l, src.row(y) + l, size_t(r - l) * sizeof(Pixel));
    }
}

void horizontalBand(Bitmap32& work, const Bitmap32& picture, const Dims& s, int32_t d, int32_t e) {
    const Rect r{0, s.H * e / d, s.W, s.H * (e + 1) / d};
    copyRect(work, r, picture, r);
}

void verticalBand(Bitmap32& work, const Bitmap32& picture, const Dims& s, int32_t d, int32_t e) {
    const Rect r{s.W * e / d, 0, s.W * (e + 1) / d, s.H};
    copyRect(work, r, picture, r);
}

void cell(Bitmap32& work, const Bitmap32& picture, const Dims& s, int32_t d, int32_t e) {
    const int32_t x = e % (d + 1), y = e / (d + 1);
    const Rect r = intersect({s.W * x / d, s.H * y / d, s.W * (x + 1) / d, s.H * (y + 1) / d},
                             {0, 0, s.W, s.H});
    copyRect(work, r, picture, r);
}

void cellEllipse(Bitmap32& work, const Bitmap32& picture, const Dims& s, int32_t d, int32_t e) {
    const int32_t x = e % (d + 1), y = e / (d + 1);
    copyEllipse(work, picture,
                {s.W * (x - 1) / d, s.H * (y - 1) / d, s.W * (x + 1) / d, s.H * (y + 1) / d});
}

struct RandomMember {
    // The number of bands, or the grid divisor (kept at least 1: a picture too
    // small for the member's grid would otherwise divide by zero).
    int32_t (*divisor)(const Dims& s) = nullptr;
    PaintPiece piece = nullptr;
    // The list holds d bands, or the (d + 1)² cells of the grid, so that the row
    // and column beyond the right and bottom edges are in the list too: they
    // paint nothing visible but use up their turn.
    bool grid = false;
    // Pieces per step; 0: max(1, (d div 4)·4).
    int perStep = 0;
};

constexpr RandomMember kRandomMembers[] = {
    /* 1 (96) */
    {.divisor = [](const Dims& s) { return std::min(s.N, s.H); },
     .piece = horizontalBand,
     .perStep = 1},
    /* 2 (97) */
    {.divisor = [](const Dims& s) { return std::min(s.N, s.W); },
     .piece = verticalBand,
     .perStep = 1},
    /* 3 (98) */
    {.divisor = [](const Dims& s) { return std::min(s.N, s.H / 4); }, .piece = cell, .grid = true},
    /* 4 (99) */
    {.divisor = [](const Dims& s) { return std::min(s.N, s.H / 8); },
     .piece = cellEllipse,
     .grid = true},
    /* 5 (100) */
    {.divisor = [](const Dims&) { return 10; }, .piece = cellEllipse, .grid = true, .perStep = 1},
};

// WorkPicture starts as the old picture; the list of pieces is built and
// shuffled in the first step, and every step takes its batch from the end of
// the list. At most N³ steps (never reached: the list runs out first).
class RandomReveal final : public EffectStepper {
  public:
    RandomReveal(TransitionContext& t, const RandomMember& m)
        : EffectStepper(StopCheck::BeforeStep),
          t_(t),
          m_(m),
          s_{t.W, t.H, t.steps()},
          d_(std::max(m.divisor(s_), 1)),
          perStep_(m.perStep > 0 ? m.perStep : std::max(1, (d_ / 4) * 4)),
          count_(m.grid ? size_t(d_ + 1) * size_t(d_ + 1) : size_t(d_)),
          limit_(s_.N >= (1 << 21) ? INT64_MAX : int64_t(s_.N) * s_.N * s_.N) {
        const Rect whole{0, 0, s_.W, s_.H};
        copyRect(t.WorkPicture(), whole, t.OldPicture(), whole);
        pieces_.reserve(count_);
    }

    bool step() override {
        if (i_ == 0) {
            pieces_.resize(count_);
            for (size_t k = 0; k < pieces_.size(); ++k) pieces_[k] = int32_t(k);
            for (size_t k = 0; k < pieces_.size(); ++k)
                std::swap(pieces_[k], pieces_[size_t(t_.random().next(int32_t(pieces_.size())))]);
        }
        bool done = false;
        for (int taken = 0; taken < perStep_ && !pieces_.empty(); ++taken) {
            const int32_t e = pieces_.back();
            pieces_.pop_back();
            if (pieces_.empty()) done = true;
            m_.piece(t_.WorkPicture(), t_.NewPicture(), s_, d_, e);
        }
        t_.SrcRect = t_.DstRect = Rect{0, 0, s_.W, s_.H};
        t_.DrawWork();
        return !done && ++i_ < limit_;
    }

  private:
    TransitionContext& t_;
    const RandomMember& m_;
    const Dims s_;
    const int32_t d_;
    const int perStep_;
    const size_t count_;  // pieces in the list
    const int64_t limit_;
    std::vector<int32_t> pieces_;
    int64_t i_ = 0;
};

}  // namespace

Stepper DoRandom(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kRandomMembers))) return nullptr;
    return std::make_unique<RandomReveal>(t, kRandomMembers[member - 1]);
}

}  // namespace glimmora

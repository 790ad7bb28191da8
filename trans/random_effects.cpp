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
#include <vector>

#include "core/blit.h"
#include "core/rasterise.h"
#include "trans/effect_families.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

enum class Piece { HorizontalBand, VerticalBand, Cell, Ellipse };

struct RandomMember {
    Piece piece;
    int perStep;  // pieces per step; 0: max(1, (d div 4)·4)
};

constexpr RandomMember kRandomMembers[] = {
    {Piece::HorizontalBand, 1}, {Piece::VerticalBand, 1}, {Piece::Cell, 0},
    {Piece::Ellipse, 0},        {Piece::Ellipse, 1},
};

// The number of bands, or the grid divisor, kept at least 1 (a picture too small
// for the member's grid would otherwise divide by zero).
int32_t divisorOf(int member, int32_t N, int32_t W, int32_t H) {
    int32_t d = 1;
    switch (member) {
        case 1:
            d = std::min(N, H);
            break;
        case 2:
            d = std::min(N, W);
            break;
        case 3:
            d = std::min(N, H / 4);
            break;
        case 4:
            d = std::min(N, H / 8);
            break;
        case 5:
            d = 10;
            break;
    }
    return std::max(d, 1);
}

void copyEllipse(Bitmap32& dst, const Bitmap32& src, const Rect& box) {
    const RoundRectRows ellipse = RoundRectRows::ellipse(box);
    const int32_t y0 = std::max(ellipse.top(), 0), y1 = std::min(ellipse.bottom(), dst.height());
    for (int32_t y = y0; y < y1; ++y) {
        const Span s = ellipse.row(y);
        const int32_t l = std::max(s.left, 0), r = std::min(s.right, dst.width());
        if (l < r) std::memcpy(dst.row(y) + l, src.row(y) + l, size_t(r - l) * sizeof(Pixel));
    }
}

}  // namespace

void DoRandom(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kRandomMembers))) return;
    const RandomMember& m = kRandomMembers[member - 1];
    const int32_t W = t.W, H = t.H, N = t.steps();
    const int32_t d = divisorOf(member, N, W, H);
    const int perStep = m.perStep > 0 ? m.perStep : std::max(1, (d / 4) * 4);
    Bitmap32& work = t.WorkPicture();
    const Bitmap32& picture = t.NewPicture();
    const Rect whole{0, 0, W, H};
    copyRect(work, whole, t.OldPicture(), whole);

    // Bands are numbered e = 0..d−1; cells (x, y), x, y = 0..d, are numbered
    // x + (d + 1)·y, so the row and column beyond the right and bottom edges are
    // in the list too: they paint nothing visible but use up their turn.
    const bool bands = m.piece == Piece::HorizontalBand || m.piece == Piece::VerticalBand;
    std::vector<int32_t> pieces;
    // N³ steps at most (never reached: the list runs out first).
    const int64_t limit = N >= (1 << 21) ? INT64_MAX : int64_t(N) * N * N;
    bool done = false;
    for (int64_t i = 0; !done && !t.stopRequested() && i < limit; ++i) {
        t.beginStep();
        if (i == 0) {
            pieces.resize(bands ? size_t(d) : size_t(d + 1) * size_t(d + 1));
            for (size_t k = 0; k < pieces.size(); ++k) pieces[k] = int32_t(k);
            for (size_t k = 0; k < pieces.size(); ++k)
                std::swap(pieces[k], pieces[size_t(t.random().next(int32_t(pieces.size())))]);
        }
        for (int taken = 0; taken < perStep && !pieces.empty(); ++taken) {
            const int32_t e = pieces.back();
            pieces.pop_back();
            if (pieces.empty()) done = true;
            const int32_t x = e % (d + 1), y = e / (d + 1);
            switch (m.piece) {
                case Piece::HorizontalBand: {
                    const Rect r{0, H * e / d, W, H * (e + 1) / d};
                    copyRect(work, r, picture, r);
                    break;
                }
                case Piece::VerticalBand: {
                    const Rect r{W * e / d, 0, W * (e + 1) / d, H};
                    copyRect(work, r, picture, r);
                    break;
                }
                case Piece::Cell: {
                    const Rect r{W * x / d, H * y / d, W * (x + 1) / d, H * (y + 1) / d};
                    copyRect(work, intersect(r, whole), picture, intersect(r, whole));
                    break;
                }
                case Piece::Ellipse:
                    copyEllipse(
                        work, picture,
                        {W * (x - 1) / d, H * (y - 1) / d, W * (x + 1) / d, H * (y + 1) / d});
                    break;
            }
        }
        t.SrcRect = t.DstRect = whole;
        t.DrawWork();
        t.endStepAndWait();
    }
}

}  // namespace glimmora

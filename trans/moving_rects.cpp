/*
 * Advances slides and folds by one step and turns their real-valued positions into whole-pixel
 * copies of a picture. Init must come first; after that a stepping routine calls Step on every
 * object, gathers the rectangles in a fixed array and hands them to the context as one batch. A
 * slide moves before its rectangles are worked out, a fold afterwards, so a fold's first rectangle
 * lies at its start position and its X and Y then already hold the next one.
 */
#include "trans/moving_rects.h"

#include <algorithm>
#include <array>

#include "trans/effect_math.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// One axis of a slide: the home span [lo, hi) shifted by offset and cut at the home
// edges. Gives the painted span on screen (d) and the part of the region it shows (s).
struct SlideSpan {
    int32_t d0, d1, s0, s1;
    bool visible;
};

// With a home span of 0..100, offset 30 gives screen 30..100 showing region 0..70, and offset -30
// gives screen 0..70 showing region 30..100. Both spans have the same length, so nothing is
// scaled.
SlideSpan slideAxis(int32_t lo, int32_t hi, double offset) {
    SlideSpan span;
    if (offset >= 0) {
        span.d0 = Round(lo + offset);
        span.d1 = hi;
        span.s0 = lo;
        span.s1 = hi - span.d0 + lo;
        span.visible = span.d0 <= hi;
    } else {
        span.d0 = lo;
        span.d1 = Round(hi + offset);
        span.s0 = hi - (span.d1 - lo);
        span.s1 = hi;
        span.visible = span.d1 >= lo;
    }
    return span;
}

bool within(double v, int32_t limit) {
    return v >= 0 && v <= limit;
}

}  // namespace

void MovingRect::start(double x, double y, int32_t steps, double dx, double dy,
                       const Bitmap32& picture) {
    X = x;
    Y = y;
    Steps = steps;
    DX = dx;
    DY = dy;
    // Only the address is kept, so the picture must outlive this object's use.
    Picture = &picture;
    PicWidth = picture.width();
    PicHeight = picture.height();
}

void TSlide::Init(const SlideParams& p, const Bitmap32& picture) {
    start(p.x0, p.y0, p.steps, p.dx, p.dy, picture);
    SrcLeft = p.region.left;
    SrcTop = p.region.top;
    SrcRight = p.region.right;
    SrcBottom = p.region.bottom;
}

bool TSlide::Step() {
    if (Steps <= 0) return false;
    --Steps;
    X += DX;
    Y += DY;
    const SlideSpan h = slideAxis(SrcLeft, SrcRight, X);
    const SlideSpan v = slideAxis(SrcTop, SrcBottom, Y);
    if (h.visible && v.visible) {
        DestRect = {std::min(h.d0, h.d1), std::min(v.d0, v.d1), std::max(h.d0, h.d1),
                    std::max(v.d0, v.d1)};
        SrcRect = {std::min(h.s0, h.s1), std::min(v.s0, v.s1), std::max(h.s0, h.s1),
                   std::max(v.s0, v.s1)};
    } else {
        DestRect = SrcRect = Rect{};
    }
    // The call that uses up the last step returns false but has still produced rectangles to
    // paint.
    return Steps > 0;
}

void TFold::Init(const FoldParams& p, const Bitmap32& picture) {
    start(p.x, p.y, p.steps, p.dx, p.dy, picture);
    RW = p.rw;
    RH = p.rh;
}

bool TFold::Step() {
    if (Steps <= 0) return false;
    --Steps;
    // Min and max put a negative extent in order: X = 100 with RW = -10 covers 90..100.
    Rect r{Round(std::min(X, X + RW)), Round(std::min(Y, Y + RH)), Round(std::max(X, X + RW)),
           Round(std::max(Y, Y + RH))};
    r.top = std::max(r.top, 0);
    r.left = std::max(r.left, 0);
    r.right = std::min(r.right, PicWidth);
    r.bottom = std::min(r.bottom, PicHeight);
    // Each axis needs at least one edge within 0..size, both ends included. A fold that only
    // touches the border passes, with an empty rectangle that may differ from Rect{}.
    const bool visible = (within(X, PicWidth) || within(X + RW, PicWidth)) &&
                         (within(Y, PicHeight) || within(Y + RH, PicHeight));
    Rect1 = Rect2 = visible ? r : Rect{};
    X += DX;
    Y += DY;
    return Steps > 0;
}

// The stepping routines hand a step's copies to the surface in one batch, in the
// order the objects are stepped, so the result is that of one draw per object.
bool stepSlides(TransitionContext& t, std::span<TSlide> slides, std::span<TFold> folds) {
    std::array<RectCopy, kMaxSlides + kMaxSlideFolds> copies;
    size_t count = 0;
    bool more = false;
    for (TSlide& slide : slides) {
        // Step stands before the || so that every slide moves even when more is already true.
        more = slide.Step() || more;
        if (slide.SrcRect == Rect{} || count == copies.size()) continue;
        const bool fromOld = slide.Picture == &t.OldPicture();
        copies[count++] = {fromOld ? &t.OldPicture() : &t.NewPicture(), slide.SrcRect,
                           slide.DestRect};
    }
    for (TFold& fold : folds) {
        more = fold.Step() || more;
        // Once the array is full, further objects still move but are not painted.
        if (fold.Rect1 == Rect{} || count == copies.size()) continue;
        copies[count++] = {&t.NewPicture(), fold.Rect1, fold.Rect2};
    }
    t.drawBatch({copies.data(), count});
    return more;
}

bool stepFolds(TransitionContext& t, std::span<TFold> folds) {
    std::array<RectCopy, kMaxFolds> copies;
    size_t count = 0;
    bool more = false;
    for (TFold& fold : folds) {
        more = fold.Step() || more;
        // An empty rectangle paints nothing.
        if (fold.Rect1.isEmpty() || count == copies.size()) continue;
        copies[count++] = {&t.NewPicture(), fold.Rect1, fold.Rect2};
    }
    t.drawBatch({copies.data(), count});
    return more;
}

}  // namespace glimmora

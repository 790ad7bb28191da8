// Effects 115-120: "Crossfade" and "Fade To Black" blend whole frames; the fade
// unfolds are wipes whose edge is a soft band that runs ahead of the revealed
// part and shows the new picture over the old one, fading out across the band.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/exact_ceil.h"
#include "trans/fade_blend.h"
#include "trans/fold_fade.h"
#include "trans/moving_rects.h"
#include "trans/transition_context.h"

namespace glimmora {

void TFoldFade::Init(int32_t x, int32_t y, int32_t rw, int32_t rh, int32_t steps, double dx,
                     double dy, const Bitmap32& picture, const Bitmap32& oldPicture, int32_t kind) {
    X = x;
    Y = y;
    RW = rw;
    RH = rh;
    Steps = steps;
    DX = dx;
    DY = dy;
    Picture = &picture;
    OldPicture = &oldPicture;
    Kind = kind;
    PicWidth = picture.width();
    PicHeight = picture.height();
    Rect1 = Rect2 = {x, y, x + rw, y + rh};
    const int32_t extent = std::max(kind <= 2 ? std::abs(rw) : std::abs(rh), 0);
    ramp_.assign(size_t(extent), 255);
    if (extent > 1)
        for (int32_t c = 0; c < extent; ++c) {
            const int32_t fromOpaqueSide = (kind == 1 || kind == 3) ? c : extent - 1 - c;
            ramp_[size_t(c)] =
                uint8_t(CeilDiv(int64_t(extent - 1 - fromOpaqueSide) * 255, extent - 1));
        }
}

bool TFoldFade::Step() {
    if (Steps <= 0) return false;
    --Steps;
    band_ = {Round(std::min(X, X + RW)), Round(std::min(Y, Y + RH)), Round(std::max(X, X + RW)),
             Round(std::max(Y, Y + RH))};
    const Rect r{std::max(band_.left, 0), std::max(band_.top, 0), std::min(band_.right, PicWidth),
                 std::min(band_.bottom, PicHeight)};
    const auto within = [](double v, int32_t limit) { return v >= 0 && v <= limit; };
    const bool visible = (within(X, PicWidth) || within(X + RW, PicWidth)) &&
                         (within(Y, PicHeight) || within(Y + RH, PicHeight));
    Rect1 = Rect2 = visible ? r : Rect{};
    X += DX;
    Y += DY;
    return Steps > 0;
}

void TFoldFade::Paint(Bitmap32& work) const {
    const Rect r = intersect(Rect1, work.bounds());
    if (r.isEmpty() || ramp_.empty()) return;
    const size_t width = size_t(r.width());
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const Pixel* under = OldPicture->row(y) + r.left;
        const Pixel* over = Picture->row(y) + r.left;
        Pixel* out = work.row(y) + r.left;
        if (Kind <= 2) {
            // Columns of the band from r.left on; the ramp covers the band's full width.
            const int32_t first = std::clamp(r.left - band_.left, 0, int32_t(ramp_.size()));
            const size_t n = std::min(width, ramp_.size() - size_t(first));
            blendRowRamp(out, under, over, ramp_.data() + first, n);
            if (n < width) std::memcpy(out + n, under + n, (width - n) * sizeof(Pixel));
        } else {
            const int32_t row = y - band_.top;
            const uint32_t a = row >= 0 && row < int32_t(ramp_.size()) ? ramp_[size_t(row)] : 0;
            blendRowKeepAlpha(out, under, over, width, a);
        }
    }
}

void DoFade(TransitionContext& t, int member) {
    if (member != 1 && member != 2) return;
    const int32_t N = t.steps();
    int32_t d = 765 / N;
    if (d == 0) d = 1;
    const size_t count = size_t(t.W) * size_t(t.H);
    Bitmap32& work = t.WorkPicture();
    const Pixel* newPixels = t.NewPicture().bits();
    const Pixel* oldPixels = t.OldPicture().bits();
    makeOpaqueRow(t.NewPicture().bits(), count);
    if (member == 2) makeOpaqueRow(t.OldPicture().bits(), count);
    for (int32_t v = d; v < 255 && !t.stopRequested(); v += d) {
        t.beginStep();
        if (member == 1) {
            // The old picture with the new one blended over it at v/255, in one pass.
            blendRowKeepAlpha(work.bits(), oldPixels, newPixels, count, uint32_t(v));
        } else if (v > 126) {
            // Black with the new picture over it, then the old one before halfway.
            fadeFromBlackRow(work.bits(), newPixels, count, uint32_t(std::min(255, 2 * v - 254)));
        } else {
            fadeFromBlackRow(work.bits(), oldPixels, count, uint32_t(255 - 2 * v));
        }
        t.SrcRect = t.DstRect = Rect{0, 0, t.W, t.H};
        t.DrawWork();
        t.endStepAndWait();
    }
}

void DoFadeUnfold(TransitionContext& t, int member) {
    if (member < 1 || member > 4) return;
    const int32_t W = t.W, H = t.H, N = t.steps();
    const int32_t cw = CeilDiv(W, N), ch = CeilDiv(H, N);
    const int32_t bandW = CeilDiv(W, 10), bandH = CeilDiv(H, 10);
    const double dw = double(W) / N, dh = double(H) / N;
    TFold fold;
    TFoldFade band;
    const Bitmap32& picture = t.NewPicture();
    const Bitmap32& old = t.OldPicture();
    switch (member) {
        case 1:
            fold.Init(0, 0, cw, H, N, dw, 0, picture);
            band.Init(cw, 0, bandW, H, N, dw, 0, picture, old, 1);
            break;
        case 2:
            fold.Init(W, 0, -cw, H, N + 1, -dw, 0, picture);
            band.Init(W - cw - bandW, 0, bandW, H, N, -dw, 0, picture, old, 2);
            break;
        case 3:
            fold.Init(0, 0, W, ch, N, 0, dh, picture);
            band.Init(0, ch, W, bandH, N, 0, dh, picture, old, 3);
            break;
        case 4:
            fold.Init(0, H, W, -ch, N + 1, 0, -dh, picture);
            band.Init(0, H - ch - bandH, W, bandH, N, 0, -dh, picture, old, 4);
            break;
    }
    Bitmap32& work = t.WorkPicture();
    for (;;) {
        t.beginStep();
        const bool more = StepFolds(t, std::span<TFold>(&fold, 1));
        band.Step();
        band.Paint(work);
        t.SrcRect = band.Rect1;
        t.DstRect = band.Rect2;
        t.DrawWork();
        if (!t.endStep(more)) break;
    }
}

}  // namespace glimmora

// Effects 115-120: "Crossfade" and "Fade To Black" blend whole frames; the fade
// unfolds are wipes whose edge is a soft band that runs ahead of the revealed
// part and shows the new picture over the old one, fading out across the band.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/integer_math.h"
#include "trans/effect_dims.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/fade_blend.h"
#include "trans/fold_fade.h"
#include "trans/moving_rects.h"
#include "trans/transition_context.h"

namespace glimmora {

void TFoldFade::Init(const BandParams& p, const Bitmap32& picture, const Bitmap32& oldPicture) {
    TFold::Init(
        {.x = p.x, .y = p.y, .rw = p.rw, .rh = p.rh, .steps = p.steps, .dx = p.dx, .dy = p.dy},
        picture);
    OldPicture = &oldPicture;
    Kind = p.kind;
    Rect1 = Rect2 = {p.x, p.y, p.x + p.rw, p.y + p.rh};
    const int32_t rw = p.rw, rh = p.rh, kind = p.kind;
    const int32_t extent = std::max(kind <= 2 ? std::abs(rw) : std::abs(rh), 0);
    ramp_.assign(size_t(extent), 255);
    if (extent > 1)
        for (int32_t c = 0; c < extent; ++c) {
            const int32_t fromOpaqueSide = (kind == 1 || kind == 3) ? c : extent - 1 - c;
            ramp_[size_t(c)] =
                uint8_t(ceilDiv(int64_t(extent - 1 - fromOpaqueSide) * 255, extent - 1));
        }
}

bool TFoldFade::Step() {
    if (Steps <= 0) return false;
    band_ = {Round(std::min(X, X + RW)), Round(std::min(Y, Y + RH)), Round(std::max(X, X + RW)),
             Round(std::max(Y, Y + RH))};
    return TFold::Step();
}

void TFoldFade::paint(Bitmap32& work) const {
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

namespace {

// Crossfade (member 1) and Fade To Black (member 2): levels v = d, 2d, ... below
// 255 with d = 765 div N, each a whole frame built in WorkPicture.
class Fade final : public EffectStepper {
  public:
    Fade(TransitionContext& t, bool toBlack)
        : EffectStepper(StopCheck::BeforeStep),
          t_(t),
          toBlack_(toBlack),
          d_(std::max(765 / t.steps(), 1)),
          v_(d_),
          count_(size_t(t.W) * size_t(t.H)) {
        makeOpaqueRow(t.NewPicture().bits(), count_);
        if (toBlack) makeOpaqueRow(t.OldPicture().bits(), count_);
    }

    bool hasStep() const { return v_ < 255; }

    bool step() override {
        Pixel* work = t_.WorkPicture().bits();
        const Pixel* newPixels = t_.NewPicture().bits();
        const Pixel* oldPixels = t_.OldPicture().bits();
        if (!toBlack_) {
            // The old picture with the new one blended over it at v/255, in one pass.
            blendRowKeepAlpha(work, oldPixels, newPixels, count_, uint32_t(v_));
        } else if (v_ > 126) {
            // Black with the new picture over it, then the old one before halfway.
            fadeFromBlackRow(work, newPixels, count_, uint32_t(std::min(255, 2 * v_ - 254)));
        } else {
            fadeFromBlackRow(work, oldPixels, count_, uint32_t(255 - 2 * v_));
        }
        t_.SrcRect = t_.DstRect = Rect{0, 0, t_.W, t_.H};
        t_.showWork();  // every pixel is built anew at every step
        v_ += d_;
        return hasStep();
    }

  private:
    TransitionContext& t_;
    const bool toBlack_;
    const int32_t d_;
    int32_t v_;  // the level of this step
    const size_t count_;
};

struct FadeUnfoldMember {
    FoldParams fold;
    BandParams band;
};

using FadeUnfoldRow = FadeUnfoldMember (*)(const Dims& d);

// One row per member: the fold (X, Y, RW, RH, steps, DX, DY) and the band
// (X, Y, RW, RH, steps, DX, DY, Kind) just ahead of its strip, a tenth of the
// picture wide (Ceil(0.1·W), Ceil(0.1·H), worked out exactly).
constexpr FadeUnfoldRow kFadeUnfoldMembers[] = {
    /* 1 (117) */
    [](const Dims& d) -> FadeUnfoldMember {
        return {.fold = {.rw = d.cw(), .rh = d.H, .steps = d.N, .dx = d.w() / d.N},
                .band = {.x = d.cw(),
                         .rw = ceilDiv(d.W, 10),
                         .rh = d.H,
                         .steps = d.N,
                         .dx = d.w() / d.N,
                         .kind = 1}};
    },
    /* 2 (118) */
    [](const Dims& d) -> FadeUnfoldMember {
        return {.fold = {.x = d.W, .rw = -d.cw(), .rh = d.H, .steps = d.N + 1, .dx = -d.w() / d.N},
                .band = {.x = d.W - d.cw() - ceilDiv(d.W, 10),
                         .rw = ceilDiv(d.W, 10),
                         .rh = d.H,
                         .steps = d.N,
                         .dx = -d.w() / d.N,
                         .kind = 2}};
    },
    /* 3 (119) */
    [](const Dims& d) -> FadeUnfoldMember {
        return {.fold = {.rw = d.W, .rh = d.ch(), .steps = d.N, .dy = d.h() / d.N},
                .band = {.y = d.ch(),
                         .rw = d.W,
                         .rh = ceilDiv(d.H, 10),
                         .steps = d.N,
                         .dy = d.h() / d.N,
                         .kind = 3}};
    },
    /* 4 (120) */
    [](const Dims& d) -> FadeUnfoldMember {
        return {.fold = {.y = d.H, .rw = d.W, .rh = -d.ch(), .steps = d.N + 1, .dy = -d.h() / d.N},
                .band = {.y = d.H - d.ch() - ceilDiv(d.H, 10),
                         .rw = d.W,
                         .rh = ceilDiv(d.H, 10),
                         .steps = d.N,
                         .dy = -d.h() / d.N,
                         .kind = 4}};
    },
};

// A fold reveals the new picture while the band runs ahead of it; only the
// fold's steps count.
class FadeUnfold final : public EffectStepper {
  public:
    FadeUnfold(TransitionContext& t, const FadeUnfoldMember& m)
        : EffectStepper(StopCheck::AfterStep), t_(t) {
        fold_.Init(m.fold, t.NewPicture());
        band_.Init(m.band, t.NewPicture(), t.OldPicture());
    }

    bool step() override {
        const bool more = stepFolds(t_, std::span<TFold>(&fold_, 1));
        band_.Step();
        band_.paint(t_.WorkPicture());
        t_.SrcRect = band_.Rect1;
        t_.DstRect = band_.Rect2;
        t_.DrawWork();
        return more;
    }

  private:
    TransitionContext& t_;
    TFold fold_;
    TFoldFade band_;
};

}  // namespace

Stepper DoFade(TransitionContext& t, int member) {
    if (member != 1 && member != 2) return nullptr;
    auto fade = std::make_unique<Fade>(t, member == 2);
    if (!fade->hasStep()) return nullptr;
    return fade;
}

Stepper DoFadeUnfold(TransitionContext& t, int member) {
    if (member < 1 || member > int(std::size(kFadeUnfoldMembers))) return nullptr;
    return std::make_unique<FadeUnfold>(t,
                                        kFadeUnfoldMembers[member - 1](Dims{t.W, t.H, t.steps()}));
}

}  // namespace glimmora

// Effects 69 and 70: a centred box of the picture's proportions grows out of the
// middle showing the new picture ("Box Out"), or shrinks into it showing the old
// picture with the new one around it ("Box In").

#include <memory>

#include "core/blit.h"
#include "trans/effect_families.h"
#include "trans/effect_math.h"
#include "trans/transition_context.h"

namespace glimmora {

namespace {

// The box whose half-width is f: centred, of the picture's aspect ratio.
Rect centredBox(int32_t W, int32_t H, int32_t f) {
    const int32_t g = Round(f * (double(H) / W));
    const int32_t e = W / 2;
    return {e - f, H / 2 - g, e + f, H / 2 + g};
}

int32_t boxStep(const TransitionContext& t) {
    const int32_t d = t.W / t.steps();
    return d == 0 ? 1 : d;
}

// The box grows by d on each side per step, from half-width d until it has
// reached or passed the screen's edges.
class BoxOut final : public EffectStepper {
  public:
    explicit BoxOut(TransitionContext& t)
        : EffectStepper(StopCheck::BeforeStep), t_(t), d_(boxStep(t)), e_(t.W / 2), f_(d_) {}

    bool hasStep() const { return f_ < e_ + d_; }

    bool step() override {
        t_.SrcRect = t_.DstRect = centredBox(t_.W, t_.H, f_);
        t_.DrawNew();
        f_ += d_;
        return hasStep();
    }

  private:
    TransitionContext& t_;
    const int32_t d_, e_;
    int32_t f_;  // the box's half-width
};

// WorkPicture is the frame: the new picture with the old one inside the box.
// The box only shrinks, so after the first frame only the ring between the
// last box and this one changes; the whole frame is still shown every step.
class BoxIn final : public EffectStepper {
  public:
    explicit BoxIn(TransitionContext& t)
        : EffectStepper(StopCheck::BeforeLaterSteps), t_(t), d_(boxStep(t)), f_(t.W / 2) {}

    bool hasStep() const { return f_ > 0; }

    bool step() override {
        const Rect whole{0, 0, t_.W, t_.H};
        Bitmap32& work = t_.WorkPicture();
        const Rect box = intersect(centredBox(t_.W, t_.H, f_), whole);
        if (box.isEmpty()) {
            copyRect(work, last_, t_.NewPicture(), last_);
        } else {
            const Rect ring[] = {{last_.left, last_.top, last_.right, box.top},
                                 {last_.left, box.bottom, last_.right, last_.bottom},
                                 {last_.left, box.top, box.left, box.bottom},
                                 {box.right, box.top, last_.right, box.bottom}};
            for (const Rect& band : ring) copyRect(work, band, t_.NewPicture(), band);
            if (first_) copyRect(work, box, t_.OldPicture(), box);
        }
        first_ = false;
        last_ = box.isEmpty() ? Rect{} : box;
        t_.SrcRect = t_.DstRect = whole;
        t_.DrawWork();
        f_ -= d_;
        return hasStep();
    }

  private:
    TransitionContext& t_;
    const int32_t d_;
    int32_t f_;  // the box's half-width
    Rect last_{0, 0, t_.W, t_.H};
    bool first_ = true;
};

}  // namespace

Stepper DoBoxOut(TransitionContext& t, int) {
    auto box = std::make_unique<BoxOut>(t);
    if (!box->hasStep()) return nullptr;
    return box;
}

Stepper DoBoxIn(TransitionContext& t, int) {
    auto box = std::make_unique<BoxIn>(t);
    if (!box->hasStep()) return nullptr;
    return box;
}

}  // namespace glimmora

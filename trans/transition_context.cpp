#include "trans/transition_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "trans/effect_catalogue.h"

namespace glimmora {

TransitionContext::TransitionContext(int32_t effect, Surface& target, const Bitmap32& picture,
                                     int32_t frameDelay, TransitionState& state, Clock& clock,
                                     BitmapPool& pool, uint64_t randomSeed)
    : Effect(effect),
      W(picture.width()),
      H(picture.height()),
      FrameDelay(frameDelay),
      target_(target),
      state_(state),
      clock_(clock),
      pool_(pool),
      random_(randomSeed) {
    newPicture_ = pool_.acquire(W, H);
    if (!picture.isEmpty())
        std::memcpy(newPicture_.bits(), picture.bits(), picture.pixelCount() * sizeof(Pixel));
    oldPicture_ = pool_.acquire(W, H);
    target_.grab(oldPicture_);
    workPicture_ = pool_.acquire(W, H);
}

TransitionContext::~TransitionContext() {
    releasePictures();
}

int32_t TransitionContext::steps() const {
    return std::max(state_.TransSteps.load(std::memory_order_acquire), 1);
}

void TransitionContext::Execute() {
    try {
        if (Effect < 0 || Effect > kEffectCount) Effect = 1 + random_.next(kEffectCount);
        if (const EffectRoutine family = FamilyOfEffect(Effect))
            if (const std::unique_ptr<EffectStepper> stepper =
                    family(*this, MemberOfEffect(Effect)))
                playSteps(*stepper);
        if (!state_.TransNoFinalCopy.load(std::memory_order_acquire)) {
            SrcRect = DstRect = Rect{0, 0, W, H};
            DrawNew();
            target_.transitionPainted();
        }
    } catch (...) {
        // A failing effect ends the transition quietly; the show goes on.
    }
    releasePictures();
}

void TransitionContext::playSteps(EffectStepper& stepper) {
    const StopCheck check = stepper.stopCheck();
    for (bool first = true;; first = false) {
        const bool testBefore =
            check == StopCheck::BeforeStep || (check == StopCheck::BeforeLaterSteps && !first);
        if (testBefore && stopRequested()) return;
        frameStart_ = clock_.microseconds();
        const bool more = stepper.step();
        target_.stepPainted();
        if (check == StopCheck::AfterStep && (!more || stopRequested())) return;
        waitOutFrame();
        if (!more) return;
    }
}

void TransitionContext::waitOutFrame() {
    // Paces on the microsecond clock, so a step lasts its frame delay and not a
    // millisecond more; sleeps in slices of at most 1 ms so a stop flag is seen
    // within about a millisecond. A slow step is not made up for later.
    const uint64_t frame = uint64_t(std::max(FrameDelay, 0)) * 1000;
    for (;;) {
        const uint64_t elapsed = clock_.microseconds() - frameStart_;
        if (elapsed >= frame) return;
        clock_.sleepMicroseconds(uint32_t(std::min<uint64_t>(frame - elapsed, 1000)));
        if (stopRequested()) return;
    }
}

void TransitionContext::releasePictures() {
    pool_.release(std::move(newPicture_));
    pool_.release(std::move(oldPicture_));
    pool_.release(std::move(workPicture_));
    newPicture_ = Bitmap32();
    oldPicture_ = Bitmap32();
    workPicture_ = Bitmap32();
}

}  // namespace glimmora

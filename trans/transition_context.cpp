#include "trans/transition_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "trans/effect_catalogue.h"

namespace glimmora {

namespace {

// A copy of picture in a buffer of the pool.
Bitmap32 pooledCopy(BitmapPool& pool, const Bitmap32& picture) {
    Bitmap32 copy = pool.acquire(picture.width(), picture.height());
    if (!picture.isEmpty())
        std::memcpy(copy.bits(), picture.bits(), picture.pixelCount() * sizeof(Pixel));
    return copy;
}

}  // namespace

TransitionContext::TransitionContext(int32_t effect, Surface& target, const Bitmap32& picture,
                                     int32_t frameDelay, TransitionState& state, Clock& clock,
                                     BitmapPool& pool, uint64_t randomSeed)
    : TransitionContext(effect, target, pooledCopy(pool, picture), frameDelay, state, clock, pool,
                        randomSeed) {}

TransitionContext::TransitionContext(int32_t effect, Surface& target, Bitmap32&& picture,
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
      random_(randomSeed),
      newPicture_(std::move(picture)) {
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
        if (const EffectRoutine family = familyOfEffect(Effect))
            if (const std::unique_ptr<EffectStepper> stepper =
                    family(*this, memberOfEffect(Effect)))
                playSteps(*stepper);
        if (!state_.TransNoFinalCopy.load(std::memory_order_acquire)) {
            SrcRect = DstRect = Rect{0, 0, W, H};
            DrawNew();
            target_.transitionPainted();
        }
    } catch (...) {
        // A failing effect ends the transition quietly; the show goes on with
        // what the effect has copied so far on the screen.
        try {
            if (holdsSteps_) target_.showStep();
        } catch (...) {
        }
    }
    releasePictures();
}

void TransitionContext::playSteps(EffectStepper& stepper) {
    const StopCheck check = stepper.stopCheck();
    const uint64_t frame = uint64_t(std::max(FrameDelay, 0)) * 1000;
    stepDue_ = clock_.microseconds();
    holdsSteps_ = target_.holdsSteps();
    for (bool first = true;; first = false) {
        const bool testBefore =
            check == StopCheck::BeforeStep || (check == StopCheck::BeforeLaterSteps && !first);
        if (testBefore && stopRequested()) {
            // The shown step's frame ends as any wait does on a stop: at the
            // end of the slice in which it is seen.
            if (!first) waitUntil(stepDue_);
            return;
        }
        if (holdsSteps_)
            target_.holdStep();
        else
            stepAwaitsFirstCopy_ = true;
        const bool more = stepper.step();
        if (holdsSteps_) {
            startFrame();
            target_.showStep();
        } else {
            awaitStepTime();  // a step that copied nothing takes its frame all the same
        }
        target_.stepPainted();
        if (check == StopCheck::AfterStep && (!more || stopRequested())) return;
        stepDue_ = frameStart_ + frame;
        if (!more) return waitUntil(stepDue_);
    }
}

void TransitionContext::awaitStepTime() {
    if (!stepAwaitsFirstCopy_) return;
    stepAwaitsFirstCopy_ = false;
    startFrame();
}

void TransitionContext::startFrame() {
    waitUntil(stepDue_);
    frameStart_ = clock_.microseconds();
}

void TransitionContext::waitUntil(uint64_t due) {
    // Paces on the microsecond clock, so a frame lasts its frame delay and not
    // a millisecond more; sleeps in slices of at most 1 ms so a stop flag is
    // seen within about a millisecond.
    for (;;) {
        const uint64_t now = clock_.microseconds();
        if (now >= due) return;
        clock_.sleepMicroseconds(uint32_t(std::min<uint64_t>(due - now, 1000)));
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

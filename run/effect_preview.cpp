/*
 * Plays effects back and forth between two pictures, with clicks only marking work that the timer
 * tick starts.
 */
#include "run/effect_preview.h"

#include "trans/effect_catalogue.h"

namespace glimmora {

EffectPreview::EffectPreview(TransitionRunner& runner, Surface& target, Bitmap32 pictureA,
                             Bitmap32 pictureB)
    : runner_(runner),
      target_(target),
      pictureA_(std::move(pictureA)),
      pictureB_(std::move(pictureB)) {}

void EffectPreview::setUp() {
    // Must come before the first preview, so that the picture shown matches previewToggle_ being
    // false.
    target_.draw(pictureB_, pictureB_.bounds(), pictureB_.bounds());
}

void EffectPreview::lbEffectsClick() {
    runner_.state().TransAbort.store(true, std::memory_order_release);
    previewPending_ = true;
}

bool EffectPreview::tmrPreviewTransTimer(int32_t selectedIndex) {
    if (runner_.state().TransBusy.load(std::memory_order_acquire) || !previewPending_) return false;
    // Returns before the mark is cleared, so the click stays pending until a tick has a valid
    // selection.
    if (selectedIndex < 0 || selectedIndex >= kEffectCount) return false;
    previewPending_ = false;
    // Index 0 plays effect 1.
    runner_.StartTransition(target_, previewToggle_ ? pictureB_ : pictureA_, selectedIndex + 1,
                            kFrameDelay, kSteps, false);
    previewToggle_ = !previewToggle_;
    return true;
}

}  // namespace glimmora

#pragma once
// The live preview of the effect list: a click on an effect plays it once in a
// small frame, from the picture shown there to the other of two fixed pictures.
//
// A click stops a preview still running at its next step (TransAbort: it ends
// on its final picture) and marks a preview as pending; the next tick of the
// 200 ms preview timer that finds no transition running starts the pending one
// with the selected effect, 32 steps of 10 ms, and turns the direction round.

#include <cstdint>

#include "core/bitmap32.h"
#include "trans/surface.h"
#include "trans/transition_runner.h"

namespace glimmora {

class EffectPreview {
  public:
    static constexpr int32_t kTimerInterval = 200;  // ms
    static constexpr int32_t kFrameDelay = 10;      // ms
    static constexpr int32_t kSteps = 32;

    // pictureA and pictureB have the target's size. The runner plays nothing
    // else while the preview uses it.
    EffectPreview(TransitionRunner& runner, Surface& target, Bitmap32 pictureA, Bitmap32 pictureB);

    // Puts picture B on the target: the first preview moves to picture A.
    void setUp();

    // A click on an item of the effect list, whether or not it changed its mark.
    void lbEffectsClick();

    // The preview timer's tick; selectedIndex is the list's selection (-1: none).
    // True when a preview started.
    bool tmrPreviewTransTimer(int32_t selectedIndex);

    bool PreviewPending() const { return previewPending_; }
    // false: the next preview moves to picture A; true: to picture B.
    bool PreviewToggle() const { return previewToggle_; }

  private:
    TransitionRunner& runner_;
    Surface& target_;
    Bitmap32 pictureA_;
    Bitmap32 pictureB_;
    bool previewPending_ = false;
    bool previewToggle_ = false;
};

}  // namespace glimmora

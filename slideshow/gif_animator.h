#pragma once
// The animation of a GIF item after its first composition: one frame per tick
// of the GIF timer, each drawn over the GIF base (the backdrop with logo and
// caption) into the picture's destination rectangle and put on the screen the
// item went to. Each frame stays for its own display time; after the last
// frame a looping GIF starts again, any other rests on its last frame; a
// display time of 0 stops the animation on that frame.
//
// LoadGif (with the item's file) when the item is composed, AnimateGif once it
// is on screen (after its transition), StopGif before the next item and at
// the end of the run. The GIF timer's ticks call GifTimerTimer().

#include <memory>
#include <string>

#include "core/bitmap32.h"
#include "core/timer.h"
#include "picture/gif_animation.h"
#include "trans/surface.h"

namespace glimmora {

class GifAnimator {
  public:
    explicit GifAnimator(Timer& gifTimer);

    // Reads every frame of the GIF at path; base: the screen under the frames,
    // rect: where they go, display: the screen the item is shown on. A file
    // whose frames cannot be read leaves the item a still picture.
    void LoadGif(const std::string& path, Pixel transparentFill, const Bitmap32& base,
                 const Rect& rect, Surface& display);
    void AnimateGif();
    void StopGif();
    void GifTimerTimer();

    bool loaded() const { return animation_ != nullptr; }
    // The index of the next frame to draw.
    int frameCounter() const { return frameCounter_; }

  private:
    Timer& timer_;
    std::unique_ptr<GifAnimation> animation_;
    Bitmap32 base_;
    Bitmap32 work_;
    Rect rect_;
    Surface* display_ = nullptr;
    int frameCounter_ = 0;
};

}  // namespace glimmora

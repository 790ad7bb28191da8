#pragma once
// A Surface on a Bitmap32 and a dispatcher that runs everything inline: the
// target of tests, benchmarks and the headless renderer. The "user-interface
// thread" is whichever thread calls, so draws happen on the worker itself and the
// completion handler runs on the worker right after it has cleaned up.

#include <functional>

#include "core/bitmap32.h"
#include "trans/surface.h"
#include "trans/zoom_stretch.h"

namespace glimmora {

class HeadlessSurface final : public Surface {
  public:
    explicit HeadlessSurface(Bitmap32& screen) : screen_(screen) {}

    void draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) override;
    void drawBatch(std::span<const RectCopy> copies) override { copyRects(screen_, copies); }
    void showWhole(Bitmap32& picture) override;
    void grab(Bitmap32& into) override;
    void stepPainted() override {
        if (onStep) onStep(screen_);
    }
    void transitionPainted() override {
        if (onFinal) onFinal(screen_);
    }

    Bitmap32& screen() { return screen_; }

    // Called after each painted step and after the final copy, with the screen.
    std::function<void(const Bitmap32&)> onStep;
    std::function<void(const Bitmap32&)> onFinal;

  private:
    Bitmap32& screen_;
    NearestStretch stretch_;  // draws come one at a time, from one thread or another
};

class InlineDispatcher final : public UiDispatcher {
  public:
    void post(std::function<void()> task) override { task(); }
    void processEvents() override;
};

}  // namespace glimmora

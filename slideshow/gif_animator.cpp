#include "slideshow/gif_animator.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "compose/compose_picture.h"
#include "core/blit.h"

namespace glimmora {

GifAnimator::GifAnimator(Timer& gifTimer) : timer_(gifTimer) {
    timer_.setEnabled(false);
}

void GifAnimator::LoadGif(const std::string& path, Pixel transparentFill, const Bitmap32& base,
                          const Rect& rect, Surface& display) {
    StopGif();
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    try {
        animation_ = std::make_unique<GifAnimation>(bytes, transparentFill);
    } catch (const std::exception&) {
        return;  // shown as the still picture it was composed as
    }
    base_.setSize(base.width(), base.height());
    copyRect(base_, base_.bounds(), base, base.bounds());
    rect_ = rect;
    display_ = &display;
    frameCounter_ = 0;
}

void GifAnimator::AnimateGif() {
    if (!animation_ || animation_->frameCount() <= 1) return;
    timer_.setInterval(1);
    timer_.setEnabled(true);
}

void GifAnimator::StopGif() {
    timer_.setEnabled(false);
    animation_.reset();
    display_ = nullptr;
}

void GifAnimator::GifTimerTimer() {
    timer_.setEnabled(false);
    if (!animation_ || animation_->frameCount() <= 0 || !display_) return;
    const int n = frameCounter_;
    const Bitmap32& frame = animation_->frame(n);
    work_.setSize(base_.width(), base_.height());
    copyRect(work_, work_.bounds(), base_, base_.bounds());
    // Transparent pixels (alpha 0) let the base show through; the others cover it.
    ComposePicture(frame, work_, rect_, false, nullptr);
    display_->draw(work_, work_.bounds(), work_.bounds());
    display_->transitionPainted();

    const int delay = animation_->delayMs(n);
    frameCounter_ = n + 1;
    if (frameCounter_ == animation_->frameCount() && animation_->loops()) frameCounter_ = 0;
    // A display time of 0 never fires: the frame stays and the animation ends there.
    if (frameCounter_ != animation_->frameCount() && delay > 0) {
        timer_.setInterval(uint32_t(delay));
        timer_.setEnabled(true);
    }
}

}  // namespace glimmora

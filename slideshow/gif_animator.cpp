#include "slideshow/gif_animator.h"

#include <memory>
#include <utility>

#include "compose/compose_picture.h"
#include "core/blit.h"
#include "picture/gif_frame_reader.h"
#include "picture/picture_decoder.h"

namespace glimmora {

namespace {

// How soon a tick looks again for a frame that was not composed in time.
constexpr uint32_t kLookAgainMs = 5;
// Frames composed ahead of the screen, each in a screen-sized buffer.
constexpr size_t kFramesAhead = 2;

}  // namespace

GifAnimator::GifAnimator(Timer& gifTimer, BitmapPool& pool, LateFrame lateFrame)
    : timer_(gifTimer), pool_(pool), lateFrame_(lateFrame) {
    timer_.setEnabled(false);
}

GifAnimator::~GifAnimator() {
    StopGif();
}

void GifAnimator::LoadGif(const std::string& path, Pixel transparentFill, Bitmap32&& base,
                          const Rect& rect, Surface& display) {
    StopGif();
    std::unique_ptr<GifByteSource> source;
    try {
        // Opened here: the show deletes the item's file once it is composed.
        source = std::make_unique<GifFileSource>(path);
    } catch (const DecodeError&) {
        pool_.release(std::exchange(base, Bitmap32{}));
        return;  // shown as the still picture it was composed as
    }
    base_ = std::exchange(base, Bitmap32{});
    rect_ = rect;
    display_ = &display;
    frameCounter_ = 0;
    {
        std::lock_guard lock(mutex_);
        scanned_ = finished_ = composing_ = loops_ = false;
        frameCount_ = 0;
        ready_.clear();
        free_.assign(kFramesAhead, Bitmap32{});
    }
    cancelled_ = false;
    worker_ = std::jthread(
        [this, transparentFill](std::stop_token stop, std::unique_ptr<GifByteSource> file) {
            work(stop, std::move(file), transparentFill);
        },
        std::move(source));
}

void GifAnimator::work(std::stop_token stop, std::unique_ptr<GifByteSource> source,
                       Pixel transparentFill) {
    std::unique_ptr<GifFrameReader> reader;
    try {
        reader = std::make_unique<GifFrameReader>(std::move(source), transparentFill, &cancelled_);
    } catch (const std::exception&) {
        // Damaged, too large, or no longer wanted: the item stays a still picture.
    }
    {
        std::lock_guard lock(mutex_);
        scanned_ = true;
        frameCount_ = reader ? reader->frameCount() : 0;
        loops_ = reader && reader->loops();
        finished_ = frameCount_ <= 1;
    }
    changed_.notify_all();
    if (frameCount_ <= 1) return;

    for (;;) {
        Bitmap32 buffer;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, stop, [&] { return composing_ && !free_.empty(); });
            if (stop.stop_requested()) return;
            buffer = std::exchange(free_.back(), Bitmap32{});
            free_.pop_back();
        }
        ComposedFrame frame;
        try {
            frame.index = reader->next();
            frame.delayMs = reader->delayMs();
            if (buffer.capacity() == 0) buffer = pool_.acquire(base_.width(), base_.height());
            copyRect(buffer, buffer.bounds(), base_, base_.bounds());
            // Transparent pixels (alpha 0) let the base show through; the others cover it.
            ComposePicture(reader->canvas(), buffer, rect_, false, nullptr);
        } catch (const std::exception&) {
            // A frame that cannot be read (or a cancelled one) ends the
            // animation on the frame before it.
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(buffer));
            finished_ = true;
            changed_.notify_all();
            return;
        }
        frame.picture = std::move(buffer);
        // A display time of 0 ends the animation on that frame, as does the
        // last frame of a GIF that does not loop.
        const bool last =
            frame.delayMs == 0 || (frame.index == reader->frameCount() - 1 && !reader->loops());
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(frame));
            finished_ = last;
        }
        changed_.notify_all();
        if (last) return;
    }
}

void GifAnimator::AnimateGif() {
    if (!worker_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        if (lateFrame_ == LateFrame::Wait) changed_.wait(lock, [&] { return scanned_; });
        // A still GIF (one frame) leaves the timer off. Until the file has been
        // read through the count is not known: the first tick finds out.
        if (scanned_ && frameCount_ <= 1) return;
        composing_ = true;
    }
    changed_.notify_all();
    timer_.setInterval(1);
    timer_.setEnabled(true);
}

void GifAnimator::StopGif() {
    timer_.setEnabled(false);
    if (worker_.joinable()) {
        // A frame being read gives up at its next row.
        cancelled_ = true;
        worker_.request_stop();
        worker_.join();
    }
    std::lock_guard lock(mutex_);
    for (ComposedFrame& frame : ready_) pool_.release(std::move(frame.picture));
    ready_.clear();
    for (Bitmap32& buffer : free_) pool_.release(std::move(buffer));
    free_.clear();
    pool_.release(std::exchange(base_, Bitmap32{}));
    display_ = nullptr;
}

void GifAnimator::GifTimerTimer() {
    timer_.setEnabled(false);
    if (!worker_.joinable() || !display_) return;
    ComposedFrame frame;
    int frameCount = 0;
    bool loops = false;
    {
        std::unique_lock lock(mutex_);
        if (lateFrame_ == LateFrame::Wait)
            changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
        if (ready_.empty()) {
            // Not composed in time: shown as soon as it is; the animation is over
            // when no frame will come.
            if (!finished_) {
                timer_.setInterval(kLookAgainMs);
                timer_.setEnabled(true);
            }
            return;
        }
        frame = std::move(ready_.front());
        ready_.pop_front();
        frameCount = frameCount_;
        loops = loops_;
    }
    display_->draw(frame.picture, frame.picture.bounds(), frame.picture.bounds());
    display_->transitionPainted();
    {
        std::lock_guard lock(mutex_);
        free_.push_back(std::exchange(frame.picture, Bitmap32{}));
    }
    changed_.notify_all();

    const int n = frame.index;
    frameCounter_ = n + 1;
    if (frameCounter_ == frameCount && loops) frameCounter_ = 0;
    // A display time of 0 never fires: the frame stays and the animation ends there.
    if (frameCounter_ != frameCount && frame.delayMs > 0) {
        timer_.setInterval(uint32_t(frame.delayMs));
        timer_.setEnabled(true);
    }
}

}  // namespace glimmora

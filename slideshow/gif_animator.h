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
//
// The frames are read and composed on a worker thread of this object, one
// frame at a time from the file (GifFrameReader), at most two frames ahead of
// the screen; the timer's ticks only put a finished frame on the screen. So a
// long animation costs neither time on the user-interface thread nor memory
// beyond a few screens, and StopGif cancels a frame being read rather than
// waiting for it. Composing starts with AnimateGif: during the item's
// transition the screen-sized buffers are the transition's.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/bitmap32.h"
#include "core/bitmap_pool.h"
#include "core/timer.h"
#include "picture/gif_byte_source.h"
#include "trans/surface.h"

namespace glimmora {

class GifAnimator {
  public:
    // What a tick does when its frame is not composed yet.
    enum class LateFrame {
        // The player: the user-interface thread never waits; the tick comes
        // again shortly and the frame is shown when it is ready.
        LookAgain,
        // Under a virtual clock (the headless renderer, tests): the tick waits
        // for the frame, so every run paints the same frames at the same times.
        Wait,
    };

    GifAnimator(Timer& gifTimer, BitmapPool& pool, LateFrame lateFrame);
    ~GifAnimator();
    GifAnimator(const GifAnimator&) = delete;
    GifAnimator& operator=(const GifAnimator&) = delete;

    // Starts reading the GIF at path (the file may be deleted once this
    // returns); base: the screen under the frames (taken over, given back to
    // the pool by StopGif), rect: where they go, display: the screen the item
    // is shown on. A file whose frames cannot be read leaves the item the still
    // picture it was composed as.
    void LoadGif(const std::string& path, Pixel transparentFill, Bitmap32&& base, const Rect& rect,
                 Surface& display);
    void AnimateGif();
    void StopGif();
    void GifTimerTimer();

    bool loaded() const { return worker_.joinable(); }
    // The index of the next frame to draw.
    int frameCounter() const { return frameCounter_; }

  private:
    struct ComposedFrame {
        Bitmap32 picture;  // the base with frame index on it
        int index = 0;
        int delayMs = 0;
    };
    void work(std::stop_token stop, std::unique_ptr<GifByteSource> source, Pixel transparentFill);

    Timer& timer_;
    BitmapPool& pool_;
    LateFrame lateFrame_;
    Bitmap32 base_;
    Rect rect_;
    Surface* display_ = nullptr;
    int frameCounter_ = 0;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    // Set by the worker once the file has been read through.
    bool scanned_ = false;
    int frameCount_ = 0;
    bool loops_ = false;
    bool composing_ = false;           // AnimateGif has been called
    bool finished_ = false;            // the worker composes no more frames
    std::deque<ComposedFrame> ready_;  // composed, oldest first
    std::vector<Bitmap32> free_;       // buffers the worker may compose into
    std::atomic<bool> cancelled_ = false;
    std::jthread worker_;
};

}  // namespace glimmora

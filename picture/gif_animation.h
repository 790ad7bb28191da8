#pragma once
// The frames of an animated GIF through giflib, composed one after another on
// the GIF's logical screen the way the file asks: each frame drawn over what
// the previous ones left (its transparent index keeps what lies below), then
// disposed of by its disposal method before the next one (1 and 0: left in
// place; 2: its rectangle cleared to the background; 3: the screen restored
// to what it was before the frame). Transparent pixels come out with alpha 0
// and the colour the caller chooses, so that they blend toward it; every other
// pixel is opaque.

#include <cstdint>
#include <span>
#include <vector>

#include "core/bitmap32.h"

struct GifFileType;

namespace glimmora {

class GifAnimation {
  public:
    // Reads every frame of the GIF in data. transparentFill: the colour of the
    // transparent pixels (its alpha is ignored). Throws DecodeError.
    GifAnimation(std::span<const uint8_t> data, Pixel transparentFill);
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    int frameCount() const { return int(frames_.size()); }
    // The file asks to play the frames again after the last (NETSCAPE2.0 loop block).
    bool loops() const { return loops_; }
    // Some frame has a transparent colour.
    bool transparent() const { return transparent_; }
    // How long frame n stays on screen, in milliseconds (0: the animation stops there).
    int delayMs(int n) const { return frames_[size_t(n)].delayMs; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The composed picture of frame n (0 <= n < frameCount()). Frames are
    // composed in order from the last one asked for, or from frame 0.
    const Bitmap32& frame(int n);

  private:
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        int disposal = 0;
        int transparentIndex = -1;
        int delayMs = 0;
        std::vector<Pixel> palette;  // 256 entries
        const uint8_t* indices = nullptr;
    };
    void reset();
    void drawFrame(const Frame& frame);
    void dispose(const Frame& frame);

    GifFileType* gif_ = nullptr;
    std::vector<Frame> frames_;
    int width_ = 0, height_ = 0;
    bool loops_ = false;
    bool transparent_ = false;
    Pixel background_ = 0;
    Bitmap32 canvas_;  // the screen with frame composed_ on it, not yet disposed of
    Bitmap32 saved_;   // before a disposal-3 frame was drawn
    int composed_ = -1;
};

}  // namespace glimmora

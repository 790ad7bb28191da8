#pragma once
// The frames of an animated GIF, read one at a time through giflib's record
// reader and composed on the GIF's logical screen the way the file asks: each
// frame drawn over what the previous ones left (its transparent index keeps
// what lies below), then disposed of by its disposal method before the next
// one (1 and 0: left in place; 2: its rectangle cleared to the background; 3:
// the screen restored to what it was before the frame). Transparent pixels
// come out with alpha 0 and the colour the caller chooses, so that they blend
// toward it; every other pixel is opaque.
//
// Memory is the logical screen (one canvas, and a second one only for a file
// with a disposal-3 frame) and one row of the frame being read, however many
// frames the file has: nothing of a frame is kept once it is composed. After
// the last frame the file is read again from its start.
//
// Reading can be cancelled from another thread through a flag that is looked
// at between rows and between blocks of the file.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/bitmap32.h"
#include "picture/gif_byte_source.h"

struct GifFileType;

namespace glimmora {

// The largest logical screen an animation is played on. The frames are
// composed on one or two canvases of this size, so this bounds the memory
// a file can claim (2 x 64 MiB); a longer animation costs time, not memory.
// 4096 x 4096 holds a 4K screen; a larger GIF shows its first frame as a
// still picture.
inline constexpr int64_t kMaxGifAnimationPixels = int64_t(1) << 24;

class GifFrameReader {
  public:
    // Reads the file through once without decoding pixels: the frame count,
    // the loop flag, whether a frame has a transparent colour, and whether the
    // file is whole. transparentFill: the colour of the transparent pixels (its
    // alpha is ignored); cancelled: set from another thread to give up.
    // Throws DecodeError (a damaged file, no frame, a logical screen beyond
    // kMaxGifAnimationPixels) or DecodeCancelled.
    GifFrameReader(std::unique_ptr<GifByteSource> source, Pixel transparentFill,
                   const std::atomic<bool>* cancelled = nullptr);
    ~GifFrameReader();
    GifFrameReader(const GifFrameReader&) = delete;
    GifFrameReader& operator=(const GifFrameReader&) = delete;

    int frameCount() const { return frameCount_; }
    // The file asks to play the frames again after the last (NETSCAPE2.0 loop block).
    bool loops() const { return loops_; }
    // Some frame has a transparent colour.
    bool transparent() const { return transparent_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Composes the frame after the current one (frame 0 first, and again after
    // the last) and returns its index. Throws DecodeError or DecodeCancelled;
    // the reader is then at no frame, and the next call starts from frame 0.
    int next();
    // The composed picture of the current frame.
    const Bitmap32& canvas() const { return canvas_; }
    int current() const { return current_; }
    // How long the current frame stays on screen, in milliseconds (0: the
    // animation stops there).
    int delayMs() const { return frame_.delayMs; }

  private:
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        int disposal = 0;
        int transparentIndex = -1;
        int delayMs = 0;
    };
    void open();
    void close();
    void checkCancelled() const;
    [[noreturn]] void fail() const;
    void scan();
    void restart();
    // Reads records up to the next image descriptor; false at the end of the file.
    bool nextImage(Frame& frame);
    void skipExtension(int code, unsigned char* block, bool* loopBlock);
    void drawImage();
    void dispose();

    std::unique_ptr<GifByteSource> source_;
    const std::atomic<bool>* cancelled_;
    Pixel fill_;
    GifFileType* gif_ = nullptr;
    int frameCount_ = 0;
    int width_ = 0, height_ = 0;
    bool loops_ = false;
    bool transparent_ = false;
    Pixel background_ = 0;
    Frame frame_;  // the current frame
    int current_ = -1;
    Pixel palette_[256] = {};
    std::vector<unsigned char> row_;
    Bitmap32 canvas_;  // the screen with the current frame on it, not yet disposed of
    Bitmap32 saved_;   // before a disposal-3 frame was drawn
};

}  // namespace glimmora

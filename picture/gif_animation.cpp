/*
 * Decodes a whole GIF into memory, then composes its frames on request. The constructor reads the
 * file, checks its sizes and prepares a palette, a position and a disposal mode for each frame.
 * Frames build on one another, so frame() moves a single canvas forward step by step: it disposes
 * of the frame shown last, then draws the next. composed_ holds the number of the frame now on the
 * canvas, or -1 when none has been drawn since the last reset.
 */
#include "picture/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "core/blit.h"
#include "picture/decode_limits.h"
#include "picture/gif_memory_reader.h"
#include "picture/picture_decoder.h"

namespace glimmora {

namespace {

// All frames' indices are held at once; beyond this an animation is refused.
constexpr int64_t kMaxAnimationBytes = int64_t(1) << 28;

// The loop marker spans two blocks: the application name, then a continuation whose first byte is
// 1. The loop therefore stops one block before the end.
bool isLoopBlock(const ExtensionBlock* blocks, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        const ExtensionBlock& b = blocks[i];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
            (std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 ||
             std::memcmp(b.Bytes, "ANIMEXTS1.0", 11) == 0) &&
            blocks[i + 1].Function == CONTINUE_EXT_FUNC_CODE && blocks[i + 1].ByteCount >= 1 &&
            blocks[i + 1].Bytes[0] == 1)
            return true;
    }
    return false;
}

}  // namespace

GifAnimation::GifAnimation(std::span<const uint8_t> data, Pixel transparentFill) {
    GifMemoryReader reader{data};
    int error = 0;
    gif_ = DGifOpen(&reader, readGifFromMemory, &error);
    if (!gif_) throw DecodeError("GIF: damaged file");
    if (DGifSlurp(gif_) != GIF_OK || gif_->ImageCount < 1) {
        // The destructor does not run for a constructor that throws, so the file must be closed
        // here.
        DGifCloseFile(gif_, nullptr);
        gif_ = nullptr;
        throw DecodeError("GIF: damaged animation");
    }
    width_ = gif_->SWidth;
    height_ = gif_->SHeight;
    int64_t indexBytes = 0;
    for (int i = 0; i < gif_->ImageCount; ++i) {
        const SavedImage& image = gif_->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        // A missing screen size is taken from the frames, until both sides are positive: on a 0 x
        // 0 screen, a first frame of 10 x 8 at (2, 1) gives 12 x 9.
        if (width_ <= 0 || height_ <= 0) {
            width_ = std::max(width_, d.Left + d.Width);
            height_ = std::max(height_, d.Top + d.Height);
        }
        indexBytes += int64_t(d.Width) * d.Height;
    }
    // The area of one screen is limited before it is multiplied by the frame count, which keeps
    // the 64-bit product from overflowing.
    if (width_ <= 0 || height_ <= 0 || int64_t(width_) * height_ > kMaxGifPixels ||
        int64_t(width_) * height_ * gif_->ImageCount > kMaxAnimationBytes ||
        indexBytes > kMaxAnimationBytes) {
        DGifCloseFile(gif_, nullptr);
        gif_ = nullptr;
        throw DecodeError("GIF: unsupported animation size");
    }
    loops_ = isLoopBlock(gif_->ExtensionBlocks, gif_->ExtensionBlockCount);
    // Clears the top byte, the alpha, so the colour given by the caller stays in the pixel but is
    // fully transparent.
    const Pixel fill = transparentFill & 0x00FFFFFFu;
    for (int i = 0; i < gif_->ImageCount; ++i) {
        const SavedImage& image = gif_->SavedImages[i];
        loops_ = loops_ || isLoopBlock(image.ExtensionBlocks, image.ExtensionBlockCount);
        Frame f;
        f.left = image.ImageDesc.Left;
        f.top = image.ImageDesc.Top;
        f.width = image.ImageDesc.Width;
        f.height = image.ImageDesc.Height;
        // Borrowed from gif_, not copied: the frames are valid only while gif_ stays open, which
        // is until the destructor.
        f.indices = image.RasterBits;
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif_, i, &control) == GIF_OK) {
            f.disposal = control.DisposalMode;
            f.transparentIndex = control.TransparentColor;
            // GIF delays count hundredths of a second: 7 becomes 70 ms.
            f.delayMs = control.DelayTime * 10;
        }
        // A frame's own colour map takes precedence over the shared one.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif_->SColorMap;
        // Always 256 entries, so any index byte of the raster finds a colour, even if the map is
        // shorter or absent.
        f.palette.assign(256, kOpaqueBlack);
        for (int c = 0; map && c < map->ColorCount && c < 256; ++c)
            f.palette[size_t(c)] =
                argb(255, map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue);
        if (f.transparentIndex >= 0 && f.transparentIndex < 256) {
            f.palette[size_t(f.transparentIndex)] = fill;
            // One frame with transparency is enough to make the background of the whole animation
            // transparent.
            transparent_ = true;
        } else {
            // No index byte equals -1, so drawFrame then draws every pixel of the frame.
            f.transparentIndex = -1;
        }
        frames_.push_back(std::move(f));
    }
    // The background: transparent in a GIF with transparency (as the first
    // frame's screen is drawn), else the logical screen's background colour.
    if (transparent_) {
        background_ = fill;
    } else if (gif_->SColorMap && gif_->SBackGroundColor < gif_->SColorMap->ColorCount) {
        const GifColorType& c = gif_->SColorMap->Colors[gif_->SBackGroundColor];
        background_ = argb(255, c.Red, c.Green, c.Blue);
    } else {
        background_ = kOpaqueBlack;
    }
}

GifAnimation::~GifAnimation() {
    if (gif_) DGifCloseFile(gif_, nullptr);
}

// Brings back the state before the first frame; frame() calls it on first use and whenever an
// earlier frame is wanted.
void GifAnimation::reset() {
    canvas_.setSize(width_, height_);
    canvas_.fill(background_);
    composed_ = -1;
}

void GifAnimation::drawFrame(const Frame& f) {
    // The copy must be made before the frame is drawn, as dispose() puts it back later.
    if (f.disposal == DISPOSE_PREVIOUS) {
        saved_.setSize(width_, height_);
        copyRect(saved_, saved_.bounds(), canvas_, canvas_.bounds());
    }
    // A frame may reach past the screen, so it is clipped to it; the lines of its raster still
    // advance by its full, unclipped width.
    const int x0 = std::clamp(f.left, 0, width_), x1 = std::clamp(f.left + f.width, 0, width_);
    for (int y = std::max(f.top, 0); y < std::min(f.top + f.height, height_); ++y) {
        const uint8_t* line = f.indices + size_t(y - f.top) * size_t(f.width);
        Pixel* row = canvas_.row(y);
        for (int x = x0; x < x1; ++x) {
            const int index = line[x - f.left];
            if (index != f.transparentIndex) row[x] = f.palette[size_t(index)];
        }
    }
}

void GifAnimation::dispose(const Frame& f) {
    if (f.disposal == DISPOSE_BACKGROUND) {
        // Clears only the frame's own rectangle, clipped the same way as when it was drawn.
        const int x0 = std::clamp(f.left, 0, width_), x1 = std::clamp(f.left + f.width, 0, width_);
        for (int y = std::max(f.top, 0); y < std::min(f.top + f.height, height_); ++y)
            std::fill(canvas_.row(y) + x0, canvas_.row(y) + x1, background_);
    } else if (f.disposal == DISPOSE_PREVIOUS && saved_.width() == width_) {
        copyRect(canvas_, canvas_.bounds(), saved_, saved_.bounds());
    }
}

// Returns the shared canvas, which the next call may change. With frame 2 composed, asking for 4
// disposes of 2, draws 3, disposes of 3 and draws 4; asking for 1 starts again from frame 0.
// Asking for the current frame draws nothing.
const Bitmap32& GifAnimation::frame(int n) {
    n = std::clamp(n, 0, frameCount() - 1);
    if (composed_ < 0 || n < composed_) reset();
    while (composed_ < n) {
        if (composed_ >= 0) dispose(frames_[size_t(composed_)]);
        ++composed_;
        drawFrame(frames_[size_t(composed_)]);
    }
    return canvas_;
}

}  // namespace glimmora

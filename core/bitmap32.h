#pragma once
// Bitmap32: the 32-bit picture every part of the player draws on. Rows are
// contiguous (stride == width). The buffer is kept when the bitmap shrinks, so a
// bitmap that is resized to the screen again and again costs no new memory; a
// fresh buffer is not cleared (first touches of fresh pages are the expensive
// part of a screen-sized allocation), so contents are undefined after setSize.

#include <cstddef>
#include <memory>
#include <utility>

#include "core/pixel.h"
#include "core/rect.h"

namespace glimmora {

class Bitmap32 {
  public:
    Bitmap32() = default;
    Bitmap32(int width, int height) { setSize(width, height); }
    Bitmap32(const Bitmap32& other);
    Bitmap32& operator=(const Bitmap32& other);
    // A bitmap moved from is empty, with no buffer: a pool it is given back to
    // keeps nothing of it.
    Bitmap32(Bitmap32&& other) noexcept
        : pixels_(std::move(other.pixels_)),
          capacity_(std::exchange(other.capacity_, 0)),
          width_(std::exchange(other.width_, 0)),
          height_(std::exchange(other.height_, 0)) {}
    Bitmap32& operator=(Bitmap32&& other) noexcept {
        pixels_ = std::move(other.pixels_);
        capacity_ = std::exchange(other.capacity_, 0);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        return *this;
    }

    // Negative sizes count as 0. Throws std::bad_alloc when memory runs out.
    void setSize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    size_t pixelCount() const { return size_t(width_) * size_t(height_); }
    size_t capacity() const { return capacity_; }

    Pixel* bits() { return pixels_.get(); }
    const Pixel* bits() const { return pixels_.get(); }
    Pixel* row(int y) { return pixels_.get() + size_t(y) * size_t(width_); }
    const Pixel* row(int y) const { return pixels_.get() + size_t(y) * size_t(width_); }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, Pixel p) { row(y)[x] = p; }

    void fill(Pixel p);
    // Fills the part of r that lies inside the bitmap.
    void fillRect(const Rect& r, Pixel p);

    bool operator==(const Bitmap32& other) const;

  private:
    struct Release {
        void operator()(Pixel* p) const;
    };
    std::unique_ptr<Pixel[], Release> pixels_;
    size_t capacity_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace glimmora

#pragma once
// A small pool of bitmap buffers. Screen-sized pictures (the three pictures of a
// transition, the composed item, scratch pictures) are taken from it and given
// back, so that in steady state no screen-sized buffer is freshly allocated.

#include <mutex>
#include <vector>

#include "core/bitmap32.h"

namespace glimmora {

class BitmapPool {
  public:
    // A bitmap of the given size; its contents are undefined.
    Bitmap32 acquire(int width, int height);
    // Keeps the bitmap's buffer for a later acquire (up to a few buffers).
    void release(Bitmap32&& bitmap);

    // Makes sure count idle buffers of at least width x height exist, with every
    // page already in memory: a show does this once at its start, so that its
    // first transition does not pay for fresh memory.
    void prefill(int width, int height, size_t count);

    size_t idleCount() const;

  private:
    static constexpr size_t kMaxIdle = 8;
    mutable std::mutex mutex_;
    std::vector<Bitmap32> idle_;
};

}  // namespace glimmora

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
    // Keeps the bitmap's buffer for a later acquire, up to kMaxIdle buffers;
    // beyond that it is freed.
    void release(Bitmap32&& bitmap);

    // Makes sure count idle buffers of at least width x height exist, with every
    // page already in memory: a show does this once at its start, so that its
    // first transition does not pay for fresh memory.
    void prefill(int width, int height, size_t count);

    size_t idleCount() const;

    // What a transition holds at once: the composed item (which becomes its
    // new picture), the old and the work picture. A GIF's base and frames
    // come on top while it plays; kept idle afterwards they would hold a
    // screen each for nothing until the next GIF (24 MiB at 1920x1080).
    static constexpr size_t kMaxIdle = 3;

  private:
    mutable std::mutex mutex_;
    std::vector<Bitmap32> idle_;
};

}  // namespace glimmora

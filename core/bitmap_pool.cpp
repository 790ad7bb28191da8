/*
 * Hands out idle buffers by best fit and takes them back, with one mutex guarding the idle list.
 * acquire moves a bitmap out of the list, so the caller owns it alone until release moves it back.
 * prefill is built from these two calls and takes no lock itself.
 */
#include "core/bitmap_pool.h"

#include <algorithm>
#include <cstring>

namespace glimmora {

Bitmap32 BitmapPool::acquire(int width, int height) {
    const size_t needed = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    Bitmap32 bitmap;
    {
        std::lock_guard lock(mutex_);
        // The smallest idle buffer that is large enough, else the largest one.
        size_t best = idle_.size();
        for (size_t i = 0; i < idle_.size(); ++i) {
            const bool fits = idle_[i].capacity() >= needed;
            if (best == idle_.size()) {
                best = i;
                continue;
            }
            const bool bestFits = idle_[best].capacity() >= needed;
            // With 100 pixels needed and capacities 50, 400 and 120, the choice moves from 50 to
            // 400 to 120.
            if ((fits && (!bestFits || idle_[i].capacity() < idle_[best].capacity())) ||
                (!fits && !bestFits && idle_[i].capacity() > idle_[best].capacity()))
                best = i;
        }
        if (best < idle_.size()) {
            bitmap = std::move(idle_[best]);
            idle_.erase(idle_.begin() + long(best));
        }
    }
    // Done after the lock is dropped, because a buffer that is too small is reallocated here.
    bitmap.setSize(width, height);
    return bitmap;
}

void BitmapPool::release(Bitmap32&& bitmap) {
    if (bitmap.capacity() == 0) return;
    std::lock_guard lock(mutex_);
    // When the pool is full nothing is moved, and the buffer stays with the caller's object.
    if (idle_.size() < kMaxIdle) idle_.push_back(std::move(bitmap));
}

void BitmapPool::prefill(int width, int height, size_t count) {
    count = std::min(count, kMaxIdle);
    std::vector<Bitmap32> taken;
    taken.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Bitmap32 bitmap = acquire(width, height);
        std::memset(bitmap.bits(), 0, bitmap.pixelCount() * sizeof(Pixel));
        taken.push_back(std::move(bitmap));
    }
    // Released only after the loop, since a buffer given back earlier could be handed out again by
    // the next acquire.
    for (Bitmap32& bitmap : taken) release(std::move(bitmap));
}

size_t BitmapPool::idleCount() const {
    std::lock_guard lock(mutex_);
    return idle_.size();
}

}  // namespace glimmora

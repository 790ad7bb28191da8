/*
 * Manages a pixel buffer that setSize replaces only when the requested pixel count exceeds the
 * capacity; otherwise just the dimensions change. Copying goes through setSize as well, so
 * assigning to a bitmap that is large enough reuses its memory.
 */
#include "core/bitmap32.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace glimmora {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// Large buffers are aligned to the huge-page size and advised as huge pages: the
// first write to a fresh 4 KiB page is what makes a new screen-sized bitmap slow.
Pixel* allocatePixels(size_t count) {
    const size_t bytes = std::max<size_t>(count * sizeof(Pixel), 64);
    const size_t alignment = bytes >= kHugePage ? kHugePage : 64;
    void* memory = nullptr;
    // The size is rounded up to whole alignment units: a 3 MiB buffer takes 4 MiB, so its last
    // huge page is shared with no other allocation.
    if (posix_memalign(&memory, alignment, (bytes + alignment - 1) / alignment * alignment) != 0)
        throw std::bad_alloc();
    // This is only advice, so the result is ignored: the buffer works with ordinary pages too.
    if (alignment == kHugePage) madvise(memory, bytes, MADV_HUGEPAGE);
    return static_cast<Pixel*>(memory);
}

}  // namespace

// Memory from posix_memalign has to go back through free, not through the delete[] that unique_ptr
// would use by default.
void Bitmap32::Release::operator()(Pixel* p) const {
    std::free(p);
}

Bitmap32::Bitmap32(const Bitmap32& other) {
    *this = other;
}

Bitmap32& Bitmap32::operator=(const Bitmap32& other) {
    if (this == &other) return *this;
    setSize(other.width_, other.height_);
    if (!other.isEmpty()) std::memcpy(bits(), other.bits(), pixelCount() * sizeof(Pixel));
    return *this;
}

void Bitmap32::setSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t needed = size_t(width) * size_t(height);
    if (needed > capacity_) {
        // Old pixels are not carried over. If the allocation throws, buffer, capacity and
        // dimensions are still the previous ones.
        pixels_.reset(allocatePixels(needed));
        capacity_ = needed;
    }
    width_ = width;
    height_ = height;
}

void Bitmap32::fill(Pixel p) {
    std::fill_n(bits(), pixelCount(), p);
}

void Bitmap32::fillRect(const Rect& r, Pixel p) {
    const Rect clipped = intersect(r, bounds());
    if (clipped.isEmpty()) return;
    for (int y = clipped.top; y < clipped.bottom; ++y)
        std::fill(row(y) + clipped.left, row(y) + clipped.right, p);
}

bool Bitmap32::operator==(const Bitmap32& other) const {
    return width_ == other.width_ && height_ == other.height_ &&
           (isEmpty() || std::memcmp(bits(), other.bits(), pixelCount() * sizeof(Pixel)) == 0);
}

}  // namespace glimmora

#include "core/bitmap32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/bitmap_pool.h"
#include "core/blit.h"

namespace glimmora::test {
namespace {

// A picture whose every pixel names its own position: x in the low 16 bits, y above.
Bitmap32 coordinatePicture(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, Pixel(y) << 16 | Pixel(x));
    return b;
}

TEST(Bitmap32, KeepsItsBufferWhenShrunk) {
    Bitmap32 b(64, 32);
    const Pixel* before = b.bits();
    b.setSize(10, 10);
    EXPECT_EQ(b.bits(), before);
    EXPECT_EQ(b.width(), 10);
    // A negative width has to give an empty bitmap even though the height is positive.
    b.setSize(-5, 3);
    EXPECT_TRUE(b.isEmpty());
}

TEST(Blit, CopyIsClippedOnBothSides) {
    const Bitmap32 src = coordinatePicture(8, 8);
    Bitmap32 dst(6, 6);
    dst.fill(0xDEADBEEF);
    // Source rectangle hangs off the top-left of src, destination off the right of dst.
    copyRect(dst, {3, 2, 9, 8}, src, {-2, -1, 4, 5});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Destination (3, 2) pairs with source (-2, -1), so sx = x - 5 and sy = y - 3. The
            // first pixel copied is (5, 3), from source (0, 0); those nearer the corner keep the
            // fill.
            const int sx = x - 3 - 2, sy = y - 2 - 1;
            const bool copied = x >= 3 && y >= 2 && sx >= 0 && sy >= 0;
            EXPECT_EQ(dst.pixel(x, y), copied ? Pixel(sy) << 16 | Pixel(sx) : 0xDEADBEEF)
                << x << "," << y;
        }
}

TEST(Blit, StretchSamplesNearestSourcePixel) {
    const Bitmap32 src = coordinatePicture(4, 2);
    Bitmap32 dst(8, 4);
    copyRect(dst, dst.bounds(), src, src.bounds());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.pixel(x, y), Pixel(y / 2) << 16 | Pixel(x / 2));
}

TEST(BitmapPool, ReusesReleasedBuffers) {
    BitmapPool pool;
    Bitmap32 a = pool.acquire(100, 100);
    // Noted before the move, because release takes the bitmap over.
    const Pixel* buffer = a.bits();
    pool.release(std::move(a));
    // 50 x 80 needs 4000 pixels, which fit in the 10000 of the released buffer.
    Bitmap32 b = pool.acquire(50, 80);
    EXPECT_EQ(b.bits(), buffer);
    EXPECT_EQ(pool.idleCount(), 0u);
}

// A bitmap handed on (to a transition) leaves an empty one behind, which the
// pool does not keep: a later acquire never gets a buffer without pixels.
TEST(BitmapPool, AMovedFromBitmapIsEmptyAndNotKept) {
    BitmapPool pool;
    Bitmap32 a = pool.acquire(40, 30);
    const Bitmap32 b = std::move(a);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.bits(), nullptr);
    EXPECT_GE(b.capacity(), 40u * 30u);
    pool.release(std::move(a));
    EXPECT_EQ(pool.idleCount(), 0u);
    Bitmap32 c = pool.acquire(40, 30);
    c = std::move(a);  // assignment from an empty one empties c too
    EXPECT_EQ(c.capacity(), 0u);
    EXPECT_EQ(c.bits(), nullptr);
}

// What a transition holds is kept; buffers given back beyond it (a GIF's)
// are freed, not kept idle until the next GIF.
TEST(BitmapPool, KeepsAtMostATransitionsBuffersIdle) {
    BitmapPool pool;
    std::vector<Bitmap32> taken;
    for (size_t i = 0; i < BitmapPool::kMaxIdle + 3; ++i) taken.push_back(pool.acquire(64, 32));
    for (Bitmap32& b : taken) pool.release(std::move(b));
    EXPECT_EQ(pool.idleCount(), BitmapPool::kMaxIdle);
    pool.prefill(64, 32, 10);
    EXPECT_EQ(pool.idleCount(), BitmapPool::kMaxIdle);
}

TEST(BitmapPool, PrefillLeavesThatManyBuffersOfTheSizeIdleAndReusesWhatItHas) {
    BitmapPool pool;
    Bitmap32 small = pool.acquire(10, 10);
    Bitmap32 large = pool.acquire(200, 100);
    const Pixel* largeBuffer = large.bits();
    pool.release(std::move(small));
    pool.release(std::move(large));
    // Two buffers are idle already, so a total of three means they are counted, not added to.
    pool.prefill(200, 100, 3);
    EXPECT_EQ(pool.idleCount(), 3u);
    // The large buffer is among the three; the small one was grown to the size.
    std::vector<Bitmap32> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(pool.acquire(200, 100));
    EXPECT_EQ(pool.idleCount(), 0u);
    EXPECT_TRUE(std::any_of(taken.begin(), taken.end(),
                            [&](const Bitmap32& b) { return b.bits() == largeBuffer; }));
    for (const Bitmap32& b : taken) EXPECT_GE(b.capacity(), 200u * 100u);
}

}  // namespace
}  // namespace glimmora::test

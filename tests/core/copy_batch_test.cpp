// A batch of copies gives the screen that the same copies one by one give.

#include "core/copy_batch.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/blit.h"
#include "core/random.h"
#include "tests/support/coded_pictures.h"

namespace glimmora::test {
namespace {

TEST(CopyBatch, SameResultAsCopyingOneByOne) {
    // The two sources carry different tags, so a copy taken from the wrong picture shows up.
    const Bitmap32 a = codedPicture(kNewTag, 40, 30), b = codedPicture(kOldTag, 40, 30);
    Random random(11);
    auto anyRect = [&] {
        // Rectangles may start off the top or left, run past the 40 x 30 picture or be empty,
        // which brings in clipping.
        const int l = random.next(60) - 10, t = random.next(50) - 10;
        return Rect{l, t, l + random.next(30), t + random.next(25)};
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<RectCopy> copies;
        const int count = 1 + random.next(round < 150 ? 70 : 5);  // more than one chunk at times
        // Every tenth round picks the destination independently, so sizes can differ and copies
        // stretch; otherwise it is the source moved.
        const bool stretched = round % 10 == 9;
        for (int i = 0; i < count; ++i) {
            const Rect src = anyRect();
            const int dx = random.next(40) - 20, dy = random.next(30) - 15;
            const Rect dst = stretched ? anyRect() : src.translated(dx, dy);
            copies.push_back({random.next(2) ? &a : &b, src, dst});
        }
        Bitmap32 batch(40, 30), single(40, 30);
        // Both start at 0, so pixels that no copy reaches compare equal too.
        batch.fill(0);
        single.fill(0);
        copyRects(batch, copies);
        // List order matters: where destinations overlap, the later copy wins.
        for (const RectCopy& c : copies) copyRect(single, c.dstRect, *c.source, c.srcRect);
        ASSERT_TRUE(compareScreens(batch, single).empty())
            << "round " << round << compareScreens(batch, single);
    }
}

}  // namespace
}  // namespace glimmora::test

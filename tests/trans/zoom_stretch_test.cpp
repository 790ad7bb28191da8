// The zooms' stretch gives exactly the pixels of the nearest-pixel rule, whether
// a row is copied eight pixels at a time, run by run or pixel by pixel, clipping
// included.

#include "trans/zoom_stretch.h"

#include <gtest/gtest.h>

#include "tests/trans/effect_pictures.h"

namespace glimmora::test {
namespace {

TEST(ZoomStretch, MatchesTheNearestPixelRule) {
    // The target below is 3900x72, larger than the source, so a case is clipped by the target only
    // where its rectangle is placed across an edge.
    constexpr int W = 3840, H = 64;
    const Bitmap32 src = codedPicture(kNewTag, W, H);
    // When shrinking slightly, a run is the stretch of neighbouring source pixels between two
    // skipped ones. From 3840 to 3801 columns 39 are skipped, 3801 / 39 or about 97 pixels a run;
    // to 3420 it is 3420 / 420, just over 8; to 3200 it is 3200 / 640 = 5.
    const struct {
        Rect src, dst;
        const char* what;
    } cases[] = {
        {{0, 0, W, H}, rectOfSize(19, 3, 3801, 63), "just under 1: runs of ~97"},
        {{0, 0, W, H}, rectOfSize(7, 2, 3420, 57), "runs of just over 8 on average"},
        {{0, 0, W, H}, rectOfSize(1, 1, 3200, 53), "runs of 5"},
        {{0, 0, W, H}, rectOfSize(0, 0, W / 2, H / 2), "one half"},
        {{0, 0, W, 63}, rectOfSize(3, 5, W / 3, 21), "one third"},
        {{0, 0, W, H}, rectOfSize(9, 0, 1780, 30), "just under one half"},
        {{0, 0, W / 2, H}, rectOfSize(1900, 0, 1900, H), "a half just under 1"},
        {{20, 0, 3821, H}, rectOfSize(0, 0, W, 70), "growing just over 1"},
        {{100, 10, 227, 41}, rectOfSize(11, 3, 301, 67), "growing, odd sizes"},
        {{1, 1, 3838, 62}, rectOfSize(-37, -5, 3737, 60), "cut off left and top"},
        {{0, 0, W, H}, {200, 30, 4100, 100}, "cut off right and bottom"},
        {{0, 0, W, H}, {-300, -4, 2580, 60}, "shrunk by 3/4, cut off left and top"},
        {{0, 0, W, H}, {-50, -9, 3950, 80}, "cut off all round"},
        {{3000, 50, W, H}, rectOfSize(10, 10, 701, 13), "source at the right and bottom edges"},
        {{0, 0, 1, 1}, rectOfSize(4, 4, 9, 7), "one pixel grown"},
        {{5, 6, 3805, 7}, rectOfSize(0, 40, 3799, 1), "one row"},
        {{500, 0, 501, H}, rectOfSize(2, 0, 1, 61), "one column"},
        {{0, 0, W, H}, rectOfSize(100, 4, W, H), "same size: a plain copy"},
        {{-40, -3, 3800, 60}, rectOfSize(0, 0, 3801, 62), "source partly outside"},
        {{0, 0, W, H}, rectOfSize(3900, 0, 100, 30), "wholly outside the target"},
    };
    // Both settings must give the same pixels, so the whole table runs with and without the
    // eight-pixel blocks.
    for (const bool blocks : {true, false}) {
        NearestStretch stretch(blocks);  // one for all: what a call leaves behind must not matter
        for (const auto& c : cases) {
            // Both targets start as the same old picture, so a pixel written outside the clipped
            // rectangle also shows up as a difference.
            Bitmap32 actual = codedPicture(kOldTag, 3900, 72), expected = actual;
            stretch.draw(actual, c.dst, src, c.src);
            referenceStretch(expected, c.dst, src, c.src);
            // Comparing with an empty text prints the first thing known about the mismatch, not
            // just that there is one.
            EXPECT_EQ(compareScreens(actual, expected), "")
                << c.what << (blocks ? "" : ", without eight-pixel blocks");
        }
    }
}

}  // namespace
}  // namespace glimmora::test

// The single-line stretch used by the line drops gives exactly the pixels of the
// nearest-neighbour rule, clipping included.

#include "core/stretch_line.h"

#include <gtest/gtest.h>

#include "core/blit.h"
#include "tests/support/coded_pictures.h"

namespace glimmora::test {
namespace {

TEST(StretchLine, MatchesTheNearestNeighbourRule) {
    const Bitmap32 src = codedPicture(kNewTag, 30, 20);
    const struct {
        Rect dst, src;
    } cases[] = {
        {{5, 0, 40, 20}, {5, 0, 6, 20}},    // a column over the right side, clipped at 40
        {{0, 0, 12, 20}, {12, 0, 13, 20}},  // a column over the left side
        {{0, 7, 30, 25}, {0, 7, 30, 8}},    // a row downwards, clipped at the bottom
        {{0, -3, 30, 7}, {0, 7, 30, 8}},    // a row upwards, clipped at the top
        {{2, 2, 20, 9}, {3, 4, 4, 10}},     // a column of 6 pixels stretched both ways
        {{0, 0, 35, 4}, {0, 3, 15, 4}},     // a row of 15 stretched to 35
        {{0, 0, 30, 20}, {40, 0, 41, 20}},  // a column outside the source: nothing
        {{0, 0, 30, 20}, {-10, 5, 25, 6}},  // a row partly outside the source
    };
    for (const auto& c : cases) {
        Bitmap32 fast = codedPicture(kOldTag, 32, 22), slow = fast;
        if (!stretchLine(fast, c.dst, src, c.src)) copyRect(fast, c.dst, src, c.src);
        referenceStretch(slow, c.dst, src, c.src);
        EXPECT_TRUE(compareScreens(fast, slow).empty())
            << c.src.left << "," << c.src.top << compareScreens(fast, slow);
    }
    Bitmap32 dst(8, 8);
    EXPECT_FALSE(stretchLine(dst, {0, 0, 8, 8}, src, {0, 0, 2, 2}));  // not a line
}

}  // namespace
}  // namespace glimmora::test

#include "compose/destination_rect.h"

#include <gtest/gtest.h>

#include <limits>

namespace glimmora::test {
namespace {

struct FitCase {
    int cw, ch, pw, ph;
    Rect expected;
};

TEST(FitRect, RoundsHalvesToEvenAndCentres) {
    const FitCase cases[] = {
        {5, 5, 2, 1, {0, 1, 5, 3}},                 // h = Round(2.5) = 2
        {5, 5, 2, 3, {1, 0, 4, 5}},                 // w = Round(3.333) = 3
        {7, 7, 2, 1, {0, 1, 7, 5}},                 // h = Round(3.5) = 4
        {1024, 700, 333, 768, {360, 0, 664, 700}},  // w = Round(303.515625) = 304
        {1024, 768, 800, 600, {0, 0, 1024, 768}},   // equal ratios
        {100, 50, 100, 50, {0, 0, 100, 50}},
        {0, 768, 800, 600, {0, 0, 0, 768}},  // any zero: the whole container
        {1024, 768, 0, 600, {0, 0, 1024, 768}},
        {1024, 768, 800, 0, {0, 0, 1024, 768}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FitRect(c.cw, c.ch, c.pw, c.ph), c.expected)
            << c.cw << "x" << c.ch << " picture " << c.pw << "x" << c.ph;
}

struct ModeCase {
    int mode, sw, sh, pw, ph;
    Rect expected;
};

TEST(DestinationRect, FixedModes) {
    const ModeCase cases[] = {
        {0, 1024, 768, 800, 600, {0, 0, 1024, 768}},
        {0, 1024, 768, 1000, 500, {0, 128, 1024, 640}},
        {0, 1024, 768, 333, 768, {346, 0, 678, 768}},  // each half rounded down: 332 wide
        {0, 1920, 1080, 6000, 4000, {150, 0, 1770, 1080}},
        {1, 1024, 768, 333, 20, {0, 0, 1024, 768}},
        {2, 1024, 768, 2000, 1000, {-488, -116, 1512, 884}},
        {2, 1024, 768, 333, 768, {345, 0, 678, 768}},
        {4, 1024, 768, 300, 200, {362, 284, 662, 484}},  // smaller: natural, centred
        {4, 1024, 700, 333, 768, {360, 0, 664, 700}},    // taller: FitRect
        {4, 1024, 768, 1025, 10, {0, 379, 1024, 389}},   // wider only: FitRect
    };
    Random random(1);
    for (const ModeCase& c : cases)
        EXPECT_EQ(destinationRect(c.mode, c.sw, c.sh, c.pw, c.ph, random), c.expected)
            << "mode " << c.mode << " picture " << c.pw << "x" << c.ph;
}

// Runs a random mode many times and checks every result against its bounds.
template <typename Check>
void forManyDraws(int mode, int sw, int sh, int pw, int ph, Check check) {
    Random random(12345);
    for (int i = 0; i < 2000; ++i) check(destinationRect(mode, sw, sh, pw, ph, random));
}

TEST(DestinationRect, RandomPlacementStaysInItsRange) {
    // Natural size, smaller than the screen: anywhere with the picture fully inside.
    int minX = 1 << 30, maxX = -1;
    forManyDraws(3, 100, 80, 60, 80, [&](Rect r) {
        ASSERT_EQ(r.width(), 60);
        ASSERT_EQ(r.top, 0);  // exactly as high as the screen: y = 0
        minX = std::min(minX, r.left), maxX = std::max(maxX, r.left);
    });
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 39);
    // Larger than the screen in mode 3: offsets from -(overhang - 1) to 0.
    int minY = 1 << 30, maxY = -(1 << 30);
    forManyDraws(3, 100, 80, 100, 90, [&](Rect r) {
        ASSERT_EQ(r.left, 0);
        ASSERT_EQ(r.height(), 90);
        minY = std::min(minY, r.top), maxY = std::max(maxY, r.top);
    });
    EXPECT_EQ(minY, -9);
    EXPECT_EQ(maxY, 0);
}

TEST(DestinationRect, RandomFitMovesOnlyTheFreeDimension) {
    // Mode 5 with a wider picture, and mode 7 (outside 0..5) which always fits.
    for (int mode : {5, 7, -1}) {
        int minTop = 1 << 30, maxTop = -1;
        forManyDraws(mode, 1024, 768, 2048, 768, [&](Rect r) {
            ASSERT_EQ(r.left, 0);
            ASSERT_EQ(r.right, 1024);
            ASSERT_EQ(r.height(), 384);
            minTop = std::min(minTop, r.top), maxTop = std::max(maxTop, r.top);
        });
        EXPECT_EQ(minTop, 0) << mode;
        EXPECT_EQ(maxTop, 383) << mode;
    }
    // Mode 7 with a small picture is still fitted (scaled up), moving horizontally.
    forManyDraws(7, 1024, 768, 100, 100, [&](Rect r) {
        ASSERT_EQ(r.top, 0);
        ASSERT_EQ(r.width(), 768);
        ASSERT_GE(r.left, 0);
        ASSERT_LT(r.left, 256);
    });
    // Mode 5 with a smaller picture: natural size at a random place inside.
    forManyDraws(5, 1024, 768, 300, 200, [&](Rect r) {
        ASSERT_EQ(r.width(), 300);
        ASSERT_GE(r.left, 0);
        ASSERT_LE(r.right, 1024);
        ASSERT_GE(r.top, 0);
        ASSERT_LE(r.bottom, 768);
    });
}

}  // namespace
}  // namespace glimmora::test

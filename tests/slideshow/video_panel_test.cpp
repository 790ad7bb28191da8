#include "slideshow/video_panel.h"

#include <gtest/gtest.h>

namespace glimmora::test {
namespace {

TEST(PlaceVideoPanel, FixedPlaces) {
    struct Case {
        int mode;
        int sw, sh;
        VideoSize clip;
        Rect expected;
    };
    const Case cases[] = {
        // A 320 x 240 clip on 1024 x 768: FitRect(1024, 768, 321, 241) = (0, 0, 1023, 768).
        {0, 1024, 768, {320, 240}, rectOfSize(0, 0, 1024, 769)},
        {1, 1024, 768, {320, 240}, rectOfSize(0, 0, 1024, 768)},
        {2, 1024, 768, {320, 240}, rectOfSize(352, 264, 321, 241)},
        {4, 1024, 768, {320, 240}, rectOfSize(352, 264, 321, 241)},
        // Larger than the screen: scaled down like mode 0, not cropped.
        {2, 1024, 768, {1280, 720}, rectOfSize(0, 96, 1025, 577)},
        {0, 1024, 768, {1280, 720}, rectOfSize(0, 96, 1025, 577)},
        // Mode 1 ignores the clip's size.
        {1, 800, 600, {1920, 1080}, rectOfSize(0, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        Random random(1);
        EXPECT_EQ(PlaceVideoPanel(c.mode, c.sw, c.sh, c.clip, random), c.expected)
            << "mode " << c.mode << ", clip " << c.clip.width << "x" << c.clip.height;
    }
}

TEST(PlaceVideoPanel, RandomModesStayOnScreen) {
    for (int mode : {3, 5, 7, -1}) {
        Random random(uint64_t(mode + 10));
        for (int i = 0; i < 200; ++i) {
            const Rect r = PlaceVideoPanel(mode, 1024, 768, {320, 240}, random);
            ASSERT_EQ(r.width(), 321);
            ASSERT_EQ(r.height(), 241);
            ASSERT_GE(r.left, 0);
            ASSERT_GE(r.top, 0);
            ASSERT_LT(r.right, 1024);  // Random(SW - width) < SW - width
            ASSERT_LT(r.bottom, 768);
        }
    }
}

TEST(PlaceVideoPanel, RandomModesOfLargeOrScreenWideClips) {
    Random random(4);
    // As wide as the screen: width SW + 1, left Random of a negative number, 0.
    for (int i = 0; i < 50; ++i) {
        const Rect r = PlaceVideoPanel(3, 1024, 768, {1024, 200}, random);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.width(), 1025);
        EXPECT_EQ(r.height(), 201);
    }
    // Larger: fitted without the extra pixel, placed at random in the free dimension.
    for (int i = 0; i < 50; ++i) {
        const Rect r = PlaceVideoPanel(5, 1024, 768, {2048, 768}, random);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.width(), 1024);
        EXPECT_EQ(r.height(), 384);
        EXPECT_GE(r.top, 0);
        EXPECT_LT(r.top, 384);
    }
}

}  // namespace
}  // namespace glimmora::test

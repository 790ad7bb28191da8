#include "compose/overlay.h"

#include <gtest/gtest.h>

namespace glimmora::test {
namespace {

TEST(PlaceOverlay, PlacesByCodeAndMargins) {
    struct Case {
        int W, H, w, h, code, mx, my;
        Rect expected;
    };
    const Case cases[] = {
        {1024, 768, 100, 50, 4, 10, 20, {914, 698, 1014, 748}},  // bottom right, pushed in
        {1024, 768, 100, 50, 0, 10, 20, {10, 20, 110, 70}},      // top left
        {1024, 768, 100, 50, 1, 10, 10, {914, 10, 1014, 60}},    // top right
        {1024, 768, 100, 50, 2, 10, 20, {472, 20, 572, 70}},     // top centre shifted right
        {1024, 768, 100, 50, 3, 10, 20, {10, 698, 110, 748}},    // bottom left
        {1024, 768, 200, 20, 5, 0, 0, {412, 748, 612, 768}},     // bottom centre
        {1024, 768, 100, 50, 6, 0, 0, {462, 359, 562, 409}},     // the exact centre
        {1024, 768, 100, 50, 9, 0, 0, {462, 359, 562, 409}},     // unknown codes: centre
        {1024, 768, 100, 50, -1, 30, 0, {492, 359, 592, 409}},   // centred, shifted 30 right
        {10, 10, 13, 3, 6, 0, 0, {-1, 3, 12, 6}},                // (10 - 13) div 2 = -1
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOverlay(c.W, c.H, c.w, c.h, c.code, c.mx, c.my), c.expected)
            << "code " << c.code << " size " << c.w << "x" << c.h;
}

}  // namespace
}  // namespace glimmora::test

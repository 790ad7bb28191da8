#include "compose/gradient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "core/region.h"

namespace glimmora::test {
namespace {

constexpr PackageColour kBlack = 0x000000, kWhite = 0xFFFFFF;

// Package colour from red, green, blue (red in the lowest byte).
constexpr PackageColour rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

Bitmap32 painted(int style, PackageColour c1, PackageColour c2, int w, int h) {
    Bitmap32 canvas(w, h);
    canvas.fill(0);
    PaintGradient(canvas, style, c1, c2, canvas.bounds());
    return canvas;
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int32_t a, b, c, expected;
    };
    const Case cases[] = {
        {1, -100, 255, 0},
        {2, -100, 255, -1},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {3, 1, 2, 2},
        {-3, 1, -2, 2},
        {5, 800, 256, 16},
        {1, 800, 256, 3},
        {7, 3, 0, -1},
        {256, 1024, 255, 1028},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},  // 64-bit product
        {0x7FFFFFFF, 4, 1, -1},                            // overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Gradient, VerticalBandsOn1024AreFourColumnsPerGrayLevel) {
    const Bitmap32 b = painted(2, kBlack, kWhite, 1024, 3);
    for (int x = 0; x < 1024; ++x) {
        const uint32_t gray = uint32_t(x / 4);
        EXPECT_EQ(b.pixel(x, 2), argb(255, gray, gray, gray)) << x;
    }
}

TEST(Gradient, BandBoundariesFollowMulDiv) {
    // 800 wide: band i runs from MulDiv(i, 800, 256): band 0 is 0..3, band 1 is 3..6.
    const Bitmap32 b = painted(2, kBlack, kWhite, 800, 2);
    EXPECT_EQ(b.pixel(2, 0), argb(255, 0, 0, 0));
    EXPECT_EQ(b.pixel(3, 0), argb(255, 1, 1, 1));
    EXPECT_EQ(b.pixel(5, 1), argb(255, 1, 1, 1));
    EXPECT_EQ(b.pixel(6, 1), argb(255, 2, 2, 2));
    EXPECT_EQ(b.pixel(799, 1), argb(255, 255, 255, 255));
    // Horizontal bands the same way down a 600-high area: MulDiv(1, 600, 256) = 2.
    const Bitmap32 h = painted(1, kBlack, kWhite, 3, 600);
    EXPECT_EQ(h.pixel(1, 1), argb(255, 0, 0, 0));
    EXPECT_EQ(h.pixel(1, 2), argb(255, 1, 1, 1));
    EXPECT_EQ(h.pixel(0, 599), argb(255, 255, 255, 255));
}

TEST(Gradient, FallingChannelsRoundTowardTheNearest) {
    // Red from 200 to 100: band 1 keeps 200 (-0.39 rounds to 0), band 2 has 199.
    const Bitmap32 b = painted(2, rgb(200, 0, 50), rgb(100, 0, 60), 1024, 1);
    EXPECT_EQ(redOf(b.pixel(4, 0)), 200u);
    EXPECT_EQ(redOf(b.pixel(8, 0)), 199u);
    EXPECT_EQ(blueOf(b.pixel(0, 0)), 50u);
    EXPECT_EQ(b.pixel(1023, 0), argb(255, 100, 0, 60));
}

TEST(Gradient, MirroredRowsAndColumnsMeetInColourTwo) {
    const Pixel one = argb(255, 10, 20, 30), two = argb(255, 250, 120, 0);
    const Bitmap32 rows = painted(5, rgb(10, 20, 30), rgb(250, 120, 0), 4, 768);
    EXPECT_EQ(rows.pixel(0, 0), one);
    EXPECT_EQ(rows.pixel(0, 767), one);
    EXPECT_EQ(rows.pixel(3, 383), two);
    EXPECT_EQ(rows.pixel(3, 384), two);
    for (int y = 0; y < 768; ++y) ASSERT_EQ(rows.pixel(1, y), rows.pixel(2, 767 - y)) << y;
    // Row 1 is step 1 of 384.
    EXPECT_EQ(rows.pixel(0, 1), gradientStepColour(rgb(10, 20, 30), rgb(250, 120, 0), 1, 384));
    const Bitmap32 columns = painted(6, rgb(10, 20, 30), rgb(250, 120, 0), 1024, 3);
    EXPECT_EQ(columns.pixel(0, 1), one);
    EXPECT_EQ(columns.pixel(1023, 2), one);
    EXPECT_EQ(columns.pixel(511, 0), two);
    EXPECT_EQ(columns.pixel(512, 0), two);
}

TEST(Gradient, OnePixelHighMirroredRowsKeepColourOne) {
    // A single step (denominator 0) is colour 1, not colour 1 shifted by MulDiv's -1.
    const Bitmap32 b = painted(5, rgb(10, 20, 30), rgb(250, 120, 0), 5, 1);
    EXPECT_EQ(b.pixel(4, 0), argb(255, 10, 20, 30));
}

TEST(Gradient, EllipsesEndInColourTwoTwoPixelsOffTheMiddle) {
    const Bitmap32 b = painted(3, kWhite, rgb(0, 0, 255), 1024, 768);
    // The last ellipse: x from 516.96 down to 511.05 and y from 387.7 to 384.3, i.e.
    // the box (511, 384, 516, 387) two pixels right of and below the middle.
    EXPECT_EQ(b.pixel(513, 385), argb(255, 0, 0, 255));
    // The left edge's middle row lies in ellipse 50 (left end -256 + 51 dx = -3.3) but
    // not in ellipse 51 (left end 1.65).
    EXPECT_EQ(b.pixel(0, 386), gradientStepColour(kWhite, rgb(0, 0, 255), 50, 155));
    EXPECT_EQ(b.pixel(1, 386), gradientStepColour(kWhite, rgb(0, 0, 255), 51, 155));
}

// The steps painted literally, one whole shape after the other, through regions.
// Nested steps leave the pixels that none of them covers (on tiny areas) in the
// first step's colour; the wedges tile the area, so nothing shows through them.
Bitmap32 paintedLiterally(int style, PackageColour c1, PackageColour c2, int w, int h) {
    Bitmap32 b(w, h);
    b.fill(style == 7 ? 0 : gradientStepColour(c1, c2, 0, 255));
    Region shape;
    auto paintStep = [&](int i, int denominator) {
        fillRegion(b, shape, gradientStepColour(c1, c2, i, denominator));
    };
    if (style == 3) {
        double x1 = -w / 4.0, x2 = w + w / 4.0 + 4, y1 = -h / 4.0, y2 = h + h / 4.0 + 4;
        const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
        for (int i = 0; i <= 155; ++i) {
            x1 += dx, x2 -= dx, y1 += dy, y2 -= dy;
            shape.setEllipse({int(x1), int(y1), int(x2), int(y2)});
            paintStep(i, 155);
        }
    } else if (style == 4) {
        double x1 = 0, x2 = w, y1 = 0, y2 = h;
        for (int i = 0; i <= 255; ++i) {
            shape.setRect({int(x1), int(y1), int(x2), int(y2)});
            paintStep(i, 255);
            x1 += w / 2.0 / 255, x2 -= w / 2.0 / 255, y1 += h / 2.0 / 255, y2 -= h / 2.0 / 255;
        }
    } else if (style == 7) {
        const Point c{w / 2, h / 2};
        for (int i = 0; i <= 255; ++i) {
            const int x1 = MulDiv(i, w, 255), x2 = MulDiv(i + 1, w, 255);
            const int y1 = MulDiv(i, h, 255), y2 = MulDiv(i + 1, h, 255);
            shape.setTriangle(c, {0, y1}, {0, y2});
            paintStep(i, 255);
            shape.setTriangle(c, {w, h - y1}, {w, h - y2});
            paintStep(i, 255);
            shape.setTriangle(c, {x1, 0}, {x2, 0});
            paintStep(i, 255);
            shape.setTriangle(c, {w - x1, h}, {w - x2, h});
            paintStep(i, 255);
        }
    } else if (style == 8) {
        for (int i = 0; i <= 255; ++i) {
            const int x = MulDiv(i, w / 2, 255), y = MulDiv(i, h / 2, 255);
            const Point quad[4] = {{x, y}, {0, h}, {w - x, h - y}, {w, 0}};
            shape.setPolygon(quad);
            paintStep(i, 255);
        }
    }
    return b;
}

TEST(Gradient, ShapeStylesEqualPaintingEveryStepWhole) {
    // Wedges and quadrilaterals are painted as runs in rows where their spans tile
    // the row, and shape by shape elsewhere; the sizes include odd and tiny ones,
    // where the steps are degenerate, and screen sizes. One painter paints every
    // style of a size in turn onto one canvas, wedges again after quadrilaterals,
    // so each call starts from the scratch state the calls before left, and from
    // the third on its private bitmap holds an earlier picture.
    const int styles[] = {3, 4, 7, 8, 7};
    const std::pair<int, int> sizes[] = {{1, 1},      {2, 3},      {3, 2},       {152, 112},
                                         {160, 120},  {211, 97},   {33, 301},    {255, 256},
                                         {1024, 768}, {1366, 768}, {1920, 1080}, {3840, 2160}};
    for (const auto& [w, h] : sizes) {
        GradientPainter painter;
        Bitmap32 fast(w, h);
        fast.fill(0);
        std::map<int, Bitmap32> literals;
        for (const int style : styles) {
            // Ellipses and rectangles are not painted as runs: screen size is enough.
            if (w * h > 1920 * 1080 && style < 7) continue;
            painter.paint(fast, gradientStyleOf(style), rgb(250, 10, 0), rgb(3, 140, 255),
                          fast.bounds());
            if (!literals.contains(style))
                literals[style] = paintedLiterally(style, rgb(250, 10, 0), rgb(3, 140, 255), w, h);
            const Bitmap32& literal = literals[style];
            if (fast == literal) continue;
            int wrong = 0;  // name the first few pixels that differ
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (fast.pixel(x, y) != literal.pixel(x, y) && ++wrong <= 3)
                        ADD_FAILURE()
                            << "style " << style << " " << w << "x" << h << " at " << x << "," << y;
            EXPECT_EQ(wrong, 0) << "style " << style << " " << w << "x" << h;
        }
    }
}

TEST(Gradient, ConcentricRectanglesStepInTruncatedSteps) {
    // dx = 512 / 255 = 2.0078: rectangle 5 starts at Trunc(10.04) = 10, rectangle 4 at 8.
    const Bitmap32 b = painted(4, kBlack, kWhite, 1024, 768);
    EXPECT_EQ(b.pixel(0, 0), argb(255, 0, 0, 0));
    EXPECT_EQ(b.pixel(9, 384), gradientStepColour(kBlack, kWhite, 4, 255));
    EXPECT_EQ(b.pixel(10, 384), gradientStepColour(kBlack, kWhite, 5, 255));
    EXPECT_EQ(b.pixel(1023, 384), argb(255, 0, 0, 0));
}

TEST(Gradient, WedgesAndQuadrilateralsPutTheColoursInTheirCorners) {
    const PackageColour c1 = rgb(0, 100, 200), c2 = rgb(255, 0, 0);
    const Pixel one = argb(255, 0, 100, 200), two = argb(255, 255, 0, 0);
    for (const auto& [w, h] : {std::pair{1024, 768}, {801, 333}}) {
        const Bitmap32 wedges = painted(7, c1, c2, w, h);
        EXPECT_EQ(wedges.pixel(0, 0), one);
        EXPECT_EQ(wedges.pixel(w - 1, h - 1), one);
        EXPECT_EQ(wedges.pixel(w - 1, 0), two);
        EXPECT_EQ(wedges.pixel(0, h - 1), two);
        const Bitmap32 quads = painted(8, c1, c2, w, h);
        EXPECT_EQ(quads.pixel(0, 0), one);
        EXPECT_EQ(quads.pixel(w - 1, h - 1), one);
        // On the rising diagonal the last non-empty quadrilaterals leave nearly colour 2.
        const Pixel centre = quads.pixel(w / 2, h / 2 - 1);
        EXPECT_GE(redOf(centre), 250u);
        EXPECT_LE(blueOf(centre), 8u);
    }
}

TEST(Gradient, EveryStyleCoversEveryPixelAtAnySize) {
    // The painter's private bitmap holds stale pixels from an earlier call; a pixel
    // that no step covers would show them.
    const Pixel stale = 0x00ABCDEF;
    for (int style = 1; style <= 8; ++style)
        for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {7, 5}, {64, 9}, {333, 211}}) {
            GradientPainter painter;
            Bitmap32 canvas(w, h);
            canvas.fill(stale);
            painter.paint(canvas, gradientStyleOf(style), rgb(1, 2, 3), rgb(200, 100, 50),
                          canvas.bounds());
            canvas.fill(stale);
            painter.paint(canvas, gradientStyleOf(style), rgb(1, 2, 3), rgb(200, 100, 50),
                          canvas.bounds());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(alphaOf(canvas.pixel(x, y)), 255u)
                        << "style " << style << " " << w << "x" << h << " at " << x << "," << y;
        }
}

TEST(Gradient, EqualColoursGiveAFlatAreaInEveryStyle) {
    for (int style = 1; style <= 8; ++style) {
        const Bitmap32 b = painted(style, rgb(9, 8, 7), rgb(9, 8, 7), 97, 61);
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 97; ++x)
                ASSERT_EQ(b.pixel(x, y), argb(255, 9, 8, 7)) << style << ": " << x << "," << y;
    }
}

TEST(Gradient, OnlyTheLowThreeBytesOfAColourCount) {
    for (int style = 1; style <= 8; ++style)
        EXPECT_EQ(painted(style, 0x80123456, 0x9F654321, 50, 40),
                  painted(style, 0x00123456, 0x00654321, 50, 40))
            << style;
}

TEST(Gradient, PaintsOnlyItsRectangleOfALargerCanvas) {
    Bitmap32 canvas(20, 10);
    canvas.fill(0xFF00FF00);
    PaintGradient(canvas, 1, kBlack, kWhite, {0, 0, 12, 6});
    // Six rows for 256 bands: later bands win, so row 0 ends with band 21 (the last
    // with MulDiv(i, 6, 256) = 0) and row 5 with band 234.
    EXPECT_EQ(canvas.pixel(0, 0), argb(255, 21, 21, 21));
    EXPECT_EQ(canvas.pixel(11, 5), argb(255, 234, 234, 234));
    EXPECT_EQ(canvas.pixel(12, 0), 0xFF00FF00u);
    EXPECT_EQ(canvas.pixel(0, 6), 0xFF00FF00u);
    // Other style values paint colour 1.
    const Bitmap32 flat = painted(9, rgb(1, 2, 3), kWhite, 4, 4);
    EXPECT_EQ(flat.pixel(3, 3), argb(255, 1, 2, 3));
}

}  // namespace
}  // namespace glimmora::test

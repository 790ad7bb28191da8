// Smoothed lines: the double-size rendering averaged over 2 x 2 blocks blends
// the text colour over the picture, cut at the picture's edges.

#include "compose/smooth_line.h"

#include <gtest/gtest.h>

namespace glimmora::test {
namespace {

// Renders every line as a 3 x 3 block of full coverage at its top-left, so the
// averaged pixels are covered 4/4, 2/4, 2/4 and 1/4.
class BlockRenderer final : public TextRenderer {
  public:
    TextSize measure(const CaptionFont&, std::string_view) override { return {2, 2}; }
    void drawText(Bitmap32&, const CaptionFont&, std::string_view, const Rect&, Pixel) override {}
    TextSize measureDoubleSize(const CaptionFont&, std::string_view) override { return {3, 3}; }
    void renderDoubleSize(const CaptionFont&, std::string_view, int x, int y,
                          Coverage& coverage) override {
        for (int row = y; row < y + 3; ++row)
            for (int column = x; column < x + 3; ++column)
                if (row >= 0 && row < coverage.height && column >= 0 && column < coverage.width)
                    coverage.values[size_t(row) * size_t(coverage.width) + size_t(column)] = 255;
    }
};

TEST(SmoothLine, TwoByTwoAveragesBlendTheColourAndKeepAlpha) {
    BlockRenderer renderer;
    Bitmap32 picture(4, 4);
    picture.fill(0x80000000);  // black, half alpha
    drawSmoothLine(picture, renderer, {}, "x", 1, 1, 0xFFFFFFFF);
    // Coverage 255, 128 (2/4, rounded), 64 (1/4, rounded) of white over black.
    const Pixel full = 0x80FFFFFF, half = 0x80808080, quarter = 0x80404040, none = 0x80000000;
    const Pixel expected[4][4] = {{none, none, none, none},
                                  {none, full, half, none},
                                  {none, half, quarter, none},
                                  {none, none, none, none}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(SmoothLine, LinesPartlyOrWhollyOffThePictureAreCut) {
    BlockRenderer renderer;
    Bitmap32 picture(3, 3);
    picture.fill(0xFF000000);
    drawSmoothLine(picture, renderer, {}, "x", -1, -1, 0xFFFFFFFF);
    // Only the block's lower right quarter lands on the picture, at (0, 0).
    EXPECT_EQ(picture.pixel(0, 0), 0xFF404040u);
    EXPECT_EQ(picture.pixel(1, 1), 0xFF000000u);
    drawSmoothLine(picture, renderer, {}, "x", 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(picture.pixel(2, 2), 0xFFFFFFFFu);
    drawSmoothLine(picture, renderer, {}, "x", 500, -500, 0xFFFFFFFF);
    drawSmoothLine(picture, renderer, {}, "x", 3, 0, 0xFFFFFFFF);
    EXPECT_EQ(picture.pixel(2, 0), 0xFF000000u);
}

}  // namespace
}  // namespace glimmora::test

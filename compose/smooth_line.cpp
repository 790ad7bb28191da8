/*
 * Measures the line at double size, clips its halved block to the target, has the renderer fill a
 * coverage buffer for just that clipped part, and blends the colour in from the average of four
 * coverage values per pixel.
 */
#include "compose/smooth_line.h"

namespace glimmora {

void drawSmoothLine(Bitmap32& target, TextRenderer& renderer, const CaptionFont& font,
                    std::string_view line, int x, int y, Pixel colour) {
    const TextSize doubled = renderer.measureDoubleSize(font, line);
    // Only the part that lands on the target is rendered.
    const Rect visible = intersect(
        Rect{x, y, x + (doubled.width + 1) / 2, y + (doubled.height + 1) / 2}, target.bounds());
    if (visible.isEmpty()) return;
    Coverage coverage;
    coverage.reset(visible.width() * 2, visible.height() * 2);
    // The offset is zero unless the block starts left of or above the target: with x = -3,
    // visible.left is 0 and the text starts at -6, so its first six columns are cut.
    renderer.renderDoubleSize(font, line, 2 * (x - visible.left), 2 * (y - visible.top), coverage);
    const uint32_t red = redOf(colour), green = greenOf(colour), blue = blueOf(colour);
    for (int row = 0; row < visible.height(); ++row) {
        Pixel* out = target.row(visible.top + row) + visible.left;
        for (int column = 0; column < visible.width(); ++column) {
            const uint32_t sum =
                coverage.at(2 * column, 2 * row) + coverage.at(2 * column + 1, 2 * row) +
                coverage.at(2 * column, 2 * row + 1) + coverage.at(2 * column + 1, 2 * row + 1);
            if (sum == 0) continue;
            // Two covered samples of four give a sum of 510 and a = 128; four give 1020 and
            // exactly 255, so full coverage replaces the colour.
            const uint32_t a = (sum + 2) / 4, keep = 255 - a;
            const Pixel under = out[column];
            out[column] = (under & 0xFF000000u) |
                          ((red * a + redOf(under) * keep + 127) / 255) << 16 |
                          ((green * a + greenOf(under) * keep + 127) / 255) << 8 |
                          ((blue * a + blueOf(under) * keep + 127) / 255);
        }
    }
}

}  // namespace glimmora

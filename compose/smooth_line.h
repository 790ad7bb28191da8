#pragma once
// Smoothed caption text: a line is rendered at twice its size by the platform,
// each 2 x 2 block of that rendering is averaged into one pixel's coverage, and
// the coverage blends the text colour over the picture.

#include <string_view>

#include "compose/text_renderer.h"
#include "core/bitmap32.h"

namespace glimmora {

// Draws one line (no line breaks) smoothed, its block's top-left at (x, y).
// Only the part on the target is rendered; the target's alpha is kept.
void drawSmoothLine(Bitmap32& target, TextRenderer& renderer, const CaptionFont& font,
                    std::string_view line, int x, int y, Pixel colour);

}  // namespace glimmora

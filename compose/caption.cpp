/*
 * Builds a Caption from an item record and paints it on a bitmap. DrawItemCaption skips items with
 * nothing to draw and hands the rest to DrawCaptionText, which measures and places the block, then
 * paints box, shadow and text, later ones on top. Smooth text is split into lines first; plain
 * text reaches the renderer whole.
 */
#include "compose/caption.h"

#include <algorithm>
#include <cmath>

#include "compose/overlay.h"
#include "compose/smooth_line.h"

namespace glimmora {

Caption Caption::fromItem(const ItemRecord& item) {
    Caption caption;
    caption.text = item.CaptionText;
    caption.textColour = PackageColour(item.CaptionColor);
    caption.boxColour = PackageColour(item.CaptionBoxColor);
    caption.fontName = item.CaptionFont;
    caption.fontSize = item.CaptionFontSize;
    caption.style = item.CaptionStyle;
    caption.position = item.CaptionPosition;
    caption.marginX = item.CaptionMarginX;
    caption.marginY = item.CaptionMarginY;
    caption.transparent = item.CaptionTransparent != 0;
    caption.smooth = item.CaptionSmooth != 0;
    caption.shadow = item.CaptionShadow != 0;
    return caption;
}

// The views point into text, so its characters must outlive the result.
std::vector<std::string_view> splitCaptionLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one break: in "a\r\nb" the CR at 1 ends "a", the LF is skipped and start
        // becomes 3. Otherwise an empty line would come between.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Runs even when nothing is left, so empty text gives one empty line and "a\n" gives two
    // lines.
    lines.push_back(text.substr(start));
    return lines;
}

void DrawCaptionText(Bitmap32& bitmap, TextRenderer& renderer, const Caption& caption,
                     double scale) {
    // Written as a negation so that NaN falls back to 1.0 along with zero and negatives.
    if (!(scale > 0)) scale = 1.0;
    const auto grown = [scale](int value) { return int(std::lround(value * scale)); };
    const CaptionFont font{caption.fontName.empty() ? kDefaultCaptionFont : caption.fontName,
                           caption.fontSize, caption.style, scale};
    const TextSize block = renderer.measure(font, caption.text);
    const int lineHeight = renderer.measure(font, "A").height;
    Rect g = PlaceOverlay(bitmap.width(), bitmap.height(), block.width, block.height,
                          caption.position, grown(caption.marginX), grown(caption.marginY));
    const int border = grown(5);
    if (!caption.transparent && caption.boxColour != kNoColour)
        bitmap.fillRect({g.left - border, g.top - border, g.right + border, g.bottom + border},
                        colourToPixel(caption.boxColour));
    const Pixel colour = colourToPixel(caption.textColour);
    // A scale of 0.4 rounds the offset to 0, which would put the shadow right under the text.
    const int shadow = std::max(1, grown(1));
    if (caption.smooth) {
        for (const std::string_view line : splitCaptionLines(caption.text)) {
            if (caption.shadow)
                drawSmoothLine(bitmap, renderer, font, line, g.left + shadow, g.top + shadow,
                               kOpaqueBlack);
            drawSmoothLine(bitmap, renderer, font, line, g.left, g.top, colour);
            // Only left and top are read in this loop, so bottom need not follow.
            g.top += lineHeight;
        }
        return;
    }
    if (caption.shadow)
        renderer.drawText(bitmap, font, caption.text, g.translated(shadow, shadow), kOpaqueBlack);
    renderer.drawText(bitmap, font, caption.text, g, colour);
}

void DrawItemCaption(const std::vector<ItemRecord>& items, int index, Bitmap32& bitmap,
                     TextRenderer& renderer, double scale) {
    if (index < 0 || size_t(index) >= items.size()) return;
    const ItemRecord& item = items[size_t(index)];
    if (item.CaptionText.empty()) return;
    DrawCaptionText(bitmap, renderer, Caption::fromItem(item), scale);
}

}  // namespace glimmora

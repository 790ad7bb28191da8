#pragma once
// Text for item captions, provided by the platform: measuring and drawing text
// in a named font into a Bitmap32. Texts are the package's single-byte
// characters (Latin-1); a line break is CR LF, LF or CR.

#include <string>
#include <string_view>

#include "core/bitmap32.h"

namespace glimmora {

// Style bits of a caption font.
enum CaptionFontStyle { kUnderline = 1, kBold = 2, kItalic = 4, kStrikeOut = 8 };

struct CaptionFont {
    std::string name;    // empty: the default caption font
    int pointSize = 12;  // converted to pixels at the screen's resolution, 72 points per inch
    int style = 0;       // CaptionFontStyle bits
};

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

class TextRenderer {
  public:
    virtual ~TextRenderer() = default;

    // The block the text needs, line breaks honoured: the widest line's width by
    // the height of all lines (each line the font's line height).
    virtual TextSize measure(const CaptionFont& font, std::string_view text) = 0;

    // Draws text with its block's top-left at (box.left, box.top), lines left-aligned,
    // one line height apart, in colour, without a background and without smoothing
    // (every pixel of a letter takes colour, the others stay as they are).
    virtual void drawText(Bitmap32& target, const CaptionFont& font, std::string_view text,
                          const Rect& box, Pixel colour) = 0;

    // Draws one line (no line breaks) smoothed with its top-left at (x, y): the
    // letters are rendered at twice the size, averaged over 2 x 2 blocks, and that
    // coverage blends colour over the target.
    virtual void drawSmoothLine(Bitmap32& target, const CaptionFont& font, std::string_view line,
                                int x, int y, Pixel colour) = 0;
};

}  // namespace glimmora

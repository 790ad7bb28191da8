#pragma once
// Text for item captions, provided by the platform: measuring and drawing text
// in a named font into a Bitmap32. Texts are the package's single-byte
// characters (Latin-1); a line break is CR LF, LF or CR.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bitmap32.h"

namespace glimmora {

// Style bits of a caption font.
enum CaptionFontStyle { kUnderline = 1, kBold = 2, kItalic = 4, kStrikeOut = 8 };

struct CaptionFont {
    std::string name;    // empty: the default caption font
    int pointSize = 12;  // converted to pixels at the screen's resolution, 72 points per inch
    int style = 0;       // CaptionFontStyle bits
    // Device pixels per logical pixel of the screen the text is for (2 on a
    // HiDPI screen at 200 %): the text is drawn that much larger, at the
    // screen's own resolution.
    double pixelScale = 1.0;
};

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

// One byte per pixel, row by row: how much of each pixel the text covers (0..255).
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;

    void reset(int w, int h) {
        width = w;
        height = h;
        values.assign(size_t(w) * size_t(h), 0);
    }
    uint8_t at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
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

    // The block one line (no line breaks) needs at twice the font's size, letters
    // that overhang their advance included.
    virtual TextSize measureDoubleSize(const CaptionFont& font, std::string_view line) = 0;

    // Renders one line at twice the font's size, without smoothing, with its
    // block's top-left at (x, y) of `coverage`: the values under the letters
    // become 255, the others stay as they are; what falls outside is cut.
    // Smoothing is the engine's (drawSmoothLine, compose/smooth_line.h).
    virtual void renderDoubleSize(const CaptionFont& font, std::string_view line, int x, int y,
                                  Coverage& coverage) = 0;
};

}  // namespace glimmora

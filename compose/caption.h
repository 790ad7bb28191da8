#pragma once
// Item captions: a short text drawn onto the composed picture at one of the
// overlay places, in its own font and colour, on a filled box or straight over
// the picture, with or without a drop shadow, smoothed or plain.

#include <string>
#include <string_view>
#include <vector>

#include "compose/text_renderer.h"
#include "core/bitmap32.h"
#include "core/colour.h"
#include "package/format.h"

namespace glimmora {

inline constexpr const char* kDefaultCaptionFont = "Verdana";

struct Caption {
    std::string text;
    PackageColour textColour = 0;
    PackageColour boxColour = kNoColour;
    std::string fontName;  // empty: "Verdana"
    int fontSize = 12;
    int style = 0;
    int position = 0;
    int marginX = 0;
    int marginY = 0;
    bool transparent = true;  // no box
    bool smooth = true;
    bool shadow = false;

    static Caption fromItem(const ItemRecord& item);
};

// DrawCaptionText: the text block (measured by the renderer, lines one "A"
// height apart) placed by PlaceOverlay; unless transparent (or the box colour is
// the no-colour value) a box reaching 5 pixels beyond the block on every side;
// then the text, after a black copy one pixel right and down when shadow is set.
// Smooth captions are drawn line by line, plain ones as one block. scale: the
// screen's device pixels per logical pixel; the font, the margins, the box's
// border and the shadow's offset grow by it.
void DrawCaptionText(Bitmap32& bitmap, TextRenderer& renderer, const Caption& caption,
                     double scale = 1.0);

// DrawItemCaption: the caption of item index, when there is such an item and its
// caption text is not empty.
void DrawItemCaption(const std::vector<ItemRecord>& items, int index, Bitmap32& bitmap,
                     TextRenderer& renderer, double scale = 1.0);

// The lines of a text, split at CR LF, LF or CR.
std::vector<std::string_view> splitCaptionLines(std::string_view text);

}  // namespace glimmora

/*
 * Chooses the horizontal and the vertical rule for a position code in two independent switches,
 * then builds the rectangle from the resulting corner without clipping it to the picture.
 */
#include "compose/overlay.h"

namespace glimmora {

Rect PlaceOverlay(int bitmapWidth, int bitmapHeight, int width, int height, int code, int marginX,
                  int marginY) {
    int x, y;
    switch (code) {
        case 0:
        case 3:
            x = marginX;
            break;
        case 1:
        case 4:
            x = bitmapWidth - width - marginX;
            break;
        default:
            // An overlay 31 wide on a picture 100 wide with margin 4 starts at 34 + 4 = 38.
            x = (bitmapWidth - width) / 2 + marginX;
            break;
    }
    switch (code) {
        case 0:
        case 1:
        case 2:
            y = marginY;
            break;
        case 3:
        case 4:
        case 5:
            y = bitmapHeight - height - marginY;
            break;
        default:
            y = (bitmapHeight - height) / 2 + marginY;
            break;
    }
    return {x, y, x + width, y + height};
}

}  // namespace glimmora

#pragma once
// Where an overlay (the logo, an item caption) goes on a picture: one of seven
// places given by a position code, pushed away from the edges it is aligned to
// by the margins, or shifted right and down by them when centred.
//
// Codes: 0 top left, 1 top right, 2 top centre, 3 bottom left, 4 bottom right,
// 5 bottom centre, 6 and any other value the middle.

#include "core/rect.h"

namespace glimmora {

// The rectangle of a width x height overlay on a bitmapWidth x bitmapHeight
// picture. Centring divides with truncation toward zero, so an odd free space
// leaves the extra pixel on the right or below.
Rect PlaceOverlay(int bitmapWidth, int bitmapHeight, int width, int height, int code, int marginX,
                  int marginY);

}  // namespace glimmora

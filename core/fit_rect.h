#pragma once
// FitRect: the largest rectangle of a picture's aspect ratio inside a container.
// Decoders use it to choose a reduced decode, composition to place a picture.
// All arithmetic is integer, with halves rounded to the even neighbour.

#include "core/rect.h"

namespace glimmora {

// The largest rectangle of the picture's aspect ratio inside a containerWidth x
// containerHeight container, centred; the whole container when any size is 0.
Rect FitRect(int containerWidth, int containerHeight, int pictureWidth, int pictureHeight);

}  // namespace glimmora

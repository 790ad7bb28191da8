#pragma once
// Drawing an item's picture onto the screen composition: stretched into its
// destination rectangle with bilinear filtering, shaped by the item's mask, and
// blended over the backdrop with per-pixel alpha. Outside the rectangle the
// target keeps what it had.

#include "core/bitmap32.h"

namespace glimmora {

// Draws the whole of picture into rect of target. resetAlpha: the picture counts
// as opaque whatever its alpha (the picture itself is left as it is; the filter
// works on each channel alone, so the colours are the same). mask (may be null): stretched over
// the same rectangle, its blue channel (after blending the mask over black by its
// own alpha) becomes the picture's opacity; an empty mask makes the picture fully
// transparent. Rows are made and blended one at a time, so no screen-sized
// scratch picture is needed.
void ComposePicture(const Bitmap32& picture, Bitmap32& target, const Rect& rect, bool resetAlpha,
                    const Bitmap32* mask);

// Replaces the alpha of every pixel of layer by the blue byte of maskLayer's
// pixel at the same place; where maskLayer has no pixel (it is smaller) the
// layer becomes transparent.
void ApplyMask(Bitmap32& layer, const Bitmap32& maskLayer);

}  // namespace glimmora

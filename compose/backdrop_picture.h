#pragma once
// The optional picture drawn on the backdrop: tiled, fitted or centred.

#include <string>

#include "core/bitmap32.h"
#include "package/package.h"
#include "picture/picture_decoder.h"

namespace glimmora {

// Backdrop placement codes.
enum BackdropPlacement { kPlacementTile = 0, kPlacementFit = 1 };  // anything else: centre

// Draws picture on the first width x height pixels of canvas. Tile (0): copies
// at natural size from the top-left, rows from the top, tiles from the left, the
// last ones cut at the edges. Fit (1): scaled smoothly into FitRect. Any other
// placement centres the picture at natural size when it fits both ways and
// fits it otherwise. Natural-size copies blend by the picture's own alpha, so a
// picture with transparent parts lets the gradient show there; a fitted picture
// is opaque.
// scratch is storage for the fitted case, kept by callers that draw often.
void DrawBackdropPicture(Bitmap32& canvas, int width, int height, int placement,
                         const Bitmap32& picture, Bitmap32& scratch);
void DrawBackdropPicture(Bitmap32& canvas, int width, int height, int placement,
                         const Bitmap32& picture);

// Scales picture smoothly into rect of canvas, fully opaque, leaving the rest of
// the first width x height pixels as they are. Nothing happens when width or
// height is not positive or rect is empty. scratch holds the opaque copy of the
// picture (its buffer is reused from call to call).
void DrawGraphicScaled(const Bitmap32& picture, Bitmap32& canvas, const Rect& rect, int width,
                       int height, Bitmap32& scratch);

// Extracts the package's backdrop picture (always compressed) to the temporary
// folder as "SSBG" + its extension, where it stays, and decodes it at natural
// size. Throws DecodeError when it cannot be extracted or decoded; the package
// is then unusable.
Bitmap32 loadBackdropPicture(const Package& package, const PictureDecoderRegistry& decoders);

}  // namespace glimmora

#pragma once
// Item masks: gray pictures whose brightness decides how opaque an item's
// picture is where the mask lies over it (white opaque, black transparent).

#include "core/bitmap32.h"
#include "package/package.h"
#include "picture/picture_decoder.h"

namespace glimmora {

// LoadMask: extracts mask maskIndex of the package to the temporary folder
// ("SSMASK.bmp", ".png" or ".gif" by its type), decodes it into bitmap with every
// pixel opaque, and deletes the file. Parts a PNG or GIF mask leaves transparent
// count as black. Any failure (no such mask, extraction, decoding) is ignored and
// leaves bitmap as it was, so a fresh, empty bitmap stays empty.
void LoadMask(const Package& package, const PictureDecoderRegistry& decoders, int maskIndex,
              Bitmap32& bitmap);

// The mask bitmap from a decoded mask picture of the given type (0 BMP: colours
// taken as they are; other types: drawn by their alpha over black).
void maskFromPicture(const Bitmap32& picture, int maskType, Bitmap32& bitmap);

}  // namespace glimmora

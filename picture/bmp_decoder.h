#pragma once
// BMP and DIB pictures ("bmp", "dib", "rle"): every header version (see
// bmp_header.h), 1, 2, 4 and 8 bits with a palette, 16 and 32 bits with the
// default or given channel masks, 24 bits, RLE8 and RLE4 (bmp_runs.h), rows
// bottom-up or top-down. Always decoded at the natural size.
//
// Alpha: a picture with an alpha mask (a bit-field one, or a 32-bit one whose
// header names an alpha mask) keeps its alpha, except when every alpha is 0:
// many writers leave that byte 0, so such a picture is opaque. Every other
// picture is opaque.

#include "picture/picture_decoder.h"

namespace glimmora {

class BmpDecoder final : public PictureDecoder {
  public:
    void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const override;
};

}  // namespace glimmora

#pragma once
// GIF pictures through giflib: the first frame, composed on the GIF's logical
// screen, every pixel opaque. The transparent colour index of that frame and its
// colour are reported, so the caller can key it out (KeyOutPixel); pixels of that
// index, and the screen outside the frame of a transparent GIF, carry that colour.
// The animation (every frame, delays, loops) is read elsewhere.

#include "picture/picture_decoder.h"

namespace glimmora {

class GifDecoder final : public PictureDecoder {
  public:
    void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const override;
};

}  // namespace glimmora

#pragma once
// GIF pictures through giflib: the first frame, composed on the GIF's logical
// screen, every pixel opaque. The transparent colour index of that frame and its
// colour are reported, so the caller can key it out (keyOutPixel); pixels of that
// index, and the screen outside the frame of a transparent GIF, carry that colour.
// A file is read a block at a time and only up to the end of its first frame,
// however many frames follow. The animation (every frame, delays, loops) is
// read elsewhere.

#include "picture/picture_decoder.h"

namespace glimmora {

class GifDecoder final : public PictureDecoder {
  public:
    void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const override;
    bool decodeFile(const std::string& path, const DecodeHint& hint,
                    DecodedPicture& out) const override;
};

}  // namespace glimmora

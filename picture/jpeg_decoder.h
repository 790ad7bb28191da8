#pragma once
// JPEG pictures through libjpeg-turbo. When the picture will be drawn much
// smaller than it is, it is decoded at 1/2, 1/4 or 1/8 of its size in the DCT
// domain (several times faster than decoding all of it and shrinking), never
// below the size it will be drawn at.

#include <array>
#include <string_view>

#include "picture/picture_decoder.h"

namespace glimmora {

// The extensions decoded as JPEG, without their dot.
inline constexpr std::array<std::string_view, 4> kJpegExtensions = {"jpg", "jpeg", "jpe", "jfif"};

// True for a package extension (".jpg", in any letter case) that names a JPEG.
bool isJpegExtension(std::string_view extension);

class JpegDecoder final : public PictureDecoder {
  public:
    void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const override;

    // The DCT scaling denominator (1, 2, 4 or 8) for a width x height picture
    // under hint: the largest whose decoded size (rounded up) still covers the
    // size the picture will be drawn at.
    static int scaleDenominator(int width, int height, const DecodeHint& hint);
};

}  // namespace glimmora

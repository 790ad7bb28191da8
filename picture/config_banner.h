#pragma once
// The web banner of the configuration panel: a picture stored unpacked in the
// package's web banner area, without a name or an extension, so its format is
// recognised by the first bytes of its data.

#include <cstdint>
#include <span>
#include <string_view>

#include "package/package.h"
#include "picture/picture_decoder.h"

namespace glimmora {

// The extension whose decoder reads data: "bmp", "jpg", "gif", "png", "tif" or
// "ico"; empty when the data starts like none of them.
std::string_view pictureExtensionOfData(std::span<const uint8_t> data);

// Decodes the package's web banner. False when the package has none
// (ConfigBannerSize 0); throws DecodeError when its data cannot be read or
// decoded (the panel then shows an empty banner frame).
bool loadConfigBanner(const Package& package, const PictureDecoderRegistry& decoders,
                      DecodedPicture& out);

}  // namespace glimmora

/*
 * Turns a package's mask record into an opaque bitmap by way of a temporary file, which LoadMask
 * extracts and decodes before maskFromPicture flattens the picture into the caller's bitmap.
 */
#include "compose/mask.h"

#include <cstdio>

#include "core/blend.h"
#include "package/extract.h"
#include "package/temp_folder.h"

namespace glimmora {

void maskFromPicture(const Bitmap32& picture, int maskType, Bitmap32& bitmap) {
    bitmap.setSize(picture.width(), picture.height());
    if (maskType == 0) {
        bitmap = picture;
    } else {
        // setSize leaves the contents undefined and the blend keeps the target's alpha, so this
        // must come first; white at alpha 128 then ends as gray 128.
        bitmap.fill(kOpaqueBlack);
        blendPerPixelAlpha(bitmap, 0, 0, picture);
    }
    Pixel* pixels = bitmap.bits();
    // The plain copy for type 0 brings the picture's own alpha along, so it is overwritten here.
    for (size_t i = 0; i < bitmap.pixelCount(); ++i) pixels[i] |= 0xFF000000u;
}

void LoadMask(const Package& package, const PictureDecoderRegistry& decoders, int maskIndex,
              Bitmap32& bitmap) {
    if (maskIndex < 0 || size_t(maskIndex) >= package.masks.size()) return;
    const MaskRecord& mask = package.masks[size_t(maskIndex)];
    // Declared outside the try so the removal at the end also runs after a failed extraction or
    // decode.
    std::string path;
    try {
        path = TempFolder() + std::string(maskFileName(mask.MaskType));
        if (Extract(maskRequest(package, mask, path))) {
            DecodedPicture decoded;
            decoders.decodeFile(path, DecodeHint{}, decoded);
            maskFromPicture(decoded.bitmap, mask.MaskType, bitmap);
        }
    } catch (const std::exception&) {
        // A mask that cannot be loaded leaves the bitmap as it is.
    }
    if (!path.empty()) std::remove(path.c_str());
}

}  // namespace glimmora

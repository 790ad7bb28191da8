/*
 * Turns a package's stored picture into a colour-keyed bitmap and blends it onto composed
 * pictures. Loading takes the placement from the header, extracts and decodes the file, then hands
 * the pixels on for keying. Drawing uses that bitmap with the current placement and does nothing
 * while there is none. Scaling changes a copy, so the source keeps its own pixels and margins.
 */
#include "compose/logo.h"

#include <algorithm>
#include <cmath>

#include "compose/overlay.h"
#include "core/blend.h"
#include "core/stretch.h"
#include "package/extract.h"
#include "package/temp_folder.h"

namespace glimmora {

void Logo::build(const Bitmap32& picture, PackageColour transparent) {
    const Pixel key = colourToPixel(transparent);
    Bitmap32 logo(picture.width(), picture.height());
    logo.fill(key);
    blendPerPixelAlpha(logo, 0, 0, picture);
    Pixel* pixels = logo.bits();
    const size_t count = logo.pixelCount();
    // Opacity comes before the replacement, which compares all 32 bits: a key of 0x00FF00FF is
    // sought as 0xFFFF00FF.
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
    if (transparent != kNoColour) std::replace(pixels, pixels + count, key | 0xFF000000u, Pixel(0));
    bitmap_ = std::move(logo);
}

void Logo::setPlacement(int position, int marginX, int marginY) {
    position_ = position;
    marginX_ = marginX;
    marginY_ = marginY;
}

Logo Logo::scaledBy(double scale) const {
    Logo scaled = *this;
    // The negated test also catches NaN, which a plain scale <= 0 would let through.
    if (scale == 1.0 || !(scale > 0)) return scaled;
    // Halves round away from zero: at 1.5 a margin of 3 becomes 5.
    const auto grown = [scale](int value) { return int(std::lround(value * scale)); };
    scaled.setPlacement(position_, grown(marginX_), grown(marginY_));
    if (bitmap_ && !bitmap_->isEmpty()) {
        // A side of 1 at scale 0.25 rounds to 0, so it is held at 1.
        Bitmap32 bitmap(std::max(1, grown(bitmap_->width())),
                        std::max(1, grown(bitmap_->height())));
        stretchBilinear(bitmap, bitmap.bounds(), *bitmap_);
        scaled.bitmap_ = std::move(bitmap);
    }
    return scaled;
}

void Logo::load(const Package& package, const PictureDecoderRegistry& decoders) {
    // Dropped first, so an early return below cannot leave the previous logo showing.
    bitmap_.reset();
    const PackageHeader& header = package.header;
    setPlacement(header.LogoPosition, header.LogoMarginX, header.LogoMarginY);
    if (header.LogoStoredSize <= 0) return;
    try {
        const std::string path = tempFilePath(kLogoFilePrefix, header.LogoExt);
        if (!Extract(logoRequest(package, path))) return;
        DecodedPicture decoded;
        decoders.decodeFile(path, DecodeHint{}, decoded);
        build(decoded.bitmap, PackageColour(header.LogoTransparentColor));
    } catch (const std::exception&) {
        // A logo that cannot be had is left out.
    }
}

void Logo::draw(Bitmap32& bitmap) const {
    if (!bitmap_ || bitmap_->isEmpty()) return;
    const Rect place = PlaceOverlay(bitmap.width(), bitmap.height(), bitmap_->width(),
                                    bitmap_->height(), position_, marginX_, marginY_);
    blendPerPixelAlpha(bitmap, place.left, place.top, *bitmap_);
}

}  // namespace glimmora

#pragma once
// The logo: an overlay picture drawn at a fixed place over every composed
// picture, with one colour of it (optionally) made transparent.

#include <optional>

#include "core/bitmap32.h"
#include "core/colour.h"
#include "package/package.h"
#include "picture/picture_decoder.h"

namespace glimmora {

class Logo {
  public:
    // LoadLogo: extracts the package's logo (when LogoStoredSize is above 0) to the
    // temporary folder as "SSLG" + its extension, where it stays, decodes it and
    // builds the logo bitmap. Any failure leaves no logo; the show goes on.
    void load(const Package& package, const PictureDecoderRegistry& decoders);

    // The logo bitmap from a decoded picture: a bitmap of the picture's size filled
    // with the transparent colour, the picture drawn over it (by its own alpha),
    // every pixel made opaque, and then, unless transparent is kNoColour, every
    // pixel of that colour made fully transparent (0). Parts the picture leaves
    // transparent thus take the key colour and vanish with it.
    void build(const Bitmap32& picture, PackageColour transparent);

    void setPlacement(int position, int marginX, int marginY);
    void clear() { bitmap_.reset(); }

    // DrawLogo: blends the logo into its place on bitmap (PlaceOverlay with the
    // logo's position and margins), by its per-pixel alpha, at its own size.
    void draw(Bitmap32& bitmap) const;

    // The same logo for a screen of scale device pixels per logical pixel
    // (a HiDPI screen at 2, say): its bitmap stretched smoothly and its
    // margins grown by scale, so that it keeps its size on the screen.
    Logo scaledBy(double scale) const;

    const std::optional<Bitmap32>& bitmap() const { return bitmap_; }

  private:
    std::optional<Bitmap32> bitmap_;
    int position_ = 0, marginX_ = 0, marginY_ = 0;
};

}  // namespace glimmora

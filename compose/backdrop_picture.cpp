#include "compose/backdrop_picture.h"

#include "compose/compose_picture.h"
#include "compose/destination_rect.h"
#include "core/blend.h"
#include "core/blit.h"
#include "package/extract.h"
#include "package/temp_folder.h"

namespace glimmora {

namespace {

// The picture at natural size at (x, y), within the first width x height pixels.
void drawNatural(Bitmap32& canvas, int width, int height, int x, int y, const Bitmap32& picture) {
    if (x >= width || y >= height) return;
    if (x + picture.width() <= width && y + picture.height() <= height) {
        blendPerPixelAlpha(canvas, x, y, picture);
        return;
    }
    // Cut at the area's edge: blend row pieces.
    const int columns = std::min(picture.width(), width - x);
    for (int row = 0; row < picture.height() && y + row < height; ++row) {
        if (y + row < 0 || y + row >= canvas.height()) continue;
        const int from = std::max(0, -x);
        const int to = std::min(columns, canvas.width() - x);
        if (from >= to) continue;
        blendPerPixelAlphaRow(canvas.row(y + row) + x + from, picture.row(row) + from,
                              size_t(to - from));
    }
}

}  // namespace

void DrawGraphicScaled(const Bitmap32& picture, Bitmap32& canvas, const Rect& rect, int width,
                       int height, Bitmap32& scratch) {
    if (width <= 0 || height <= 0 || rect.isEmpty() || picture.isEmpty()) return;
    scratch = picture;
    // Composing straight onto the canvas changes only rect, as composing a copy of
    // the canvas and copying it back would. A canvas of another size gets a layer
    // of exactly width x height, so nothing beyond that area changes.
    if (canvas.width() == width && canvas.height() == height) {
        ComposePicture(scratch, canvas, rect, true, nullptr);
        return;
    }
    Bitmap32 layer(width, height);
    layer.fill(kOpaqueBlack);
    copyRect(layer, layer.bounds(), canvas, layer.bounds());
    ComposePicture(scratch, layer, rect, true, nullptr);
    copyRect(canvas, layer.bounds(), layer, layer.bounds());
}

void DrawBackdropPicture(Bitmap32& canvas, int width, int height, int placement,
                         const Bitmap32& picture) {
    Bitmap32 scratch;
    DrawBackdropPicture(canvas, width, height, placement, picture, scratch);
}

void DrawBackdropPicture(Bitmap32& canvas, int width, int height, int placement,
                         const Bitmap32& picture, Bitmap32& scratch) {
    const int pw = picture.width(), ph = picture.height();
    if (pw <= 0 || ph <= 0) return;
    if (placement == kPlacementTile) {
        for (int y = 0; y < height; y += ph)
            for (int x = 0; x < width; x += pw) drawNatural(canvas, width, height, x, y, picture);
        return;
    }
    if (placement != kPlacementFit) {
        const int x = (width - pw) / 2, y = (height - ph) / 2;
        if (x >= 0 && y >= 0) {
            drawNatural(canvas, width, height, x, y, picture);
            return;
        }
    }
    DrawGraphicScaled(picture, canvas, FitRect(width, height, pw, ph), width, height, scratch);
}

Bitmap32 loadBackdropPicture(const Package& package, const PictureDecoderRegistry& decoders) {
    const std::string path = tempFilePath(kBackdropFilePrefix, package.header.BackdropPictureExt);
    if (!Extract(backdropRequest(package, path)))
        throw DecodeError("the backdrop picture cannot be extracted");
    DecodedPicture decoded;
    decoders.decodeFile(path, DecodeHint{}, decoded);
    return std::move(decoded.bitmap);
}

}  // namespace glimmora

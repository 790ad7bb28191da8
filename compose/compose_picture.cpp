#include "compose/compose_picture.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "core/blend.h"
#include "core/stretch.h"

namespace glimmora {

namespace {

void makeOpaque(Bitmap32& bitmap, const Rect& rect) {
    const Rect r = intersect(rect, bitmap.bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* p = bitmap.row(y) + r.left;
        for (int x = 0; x < r.width(); ++x) p[x] |= 0xFF000000u;
    }
}

// The mask's opacity: its blue byte after the mask pixel was blended over opaque
// black by its own alpha, written into the alpha byte of every picture pixel.
void maskRow(Pixel* picture, const Pixel* mask, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t t = blueOf(mask[i]) * alphaOf(mask[i]) + 128;
        const uint32_t opacity = (t + (t >> 8)) >> 8;
        picture[i] = (picture[i] & 0x00FFFFFFu) | (opacity << 24);
    }
}

// Bands of a few rows: small enough to stay in the cache between being made,
// masked and blended.
constexpr int kBandRows = 8;

void compose(const Bitmap32& picture, Bitmap32& target, const Rect& rect, bool opaque,
             const Bitmap32* mask) {
    const Rect clipped = intersect(rect, target.bounds());
    if (clipped.isEmpty() || picture.isEmpty()) return;
    const int firstColumn = clipped.left - rect.left;
    const int endColumn = clipped.right - rect.left;
    BilinearRows pictureRows(picture, rect.width(), rect.height(), firstColumn, endColumn);
    if (opaque && !mask) {
        // An opaque picture covers the backdrop: the stretched rows go straight in.
        // The filter works on each channel alone, so making the stretched pixels
        // opaque gives what making the (larger) picture opaque first would.
        // A band at a time, while its rows are still in the cache.
        for (int y = clipped.top; y < clipped.bottom; y += kBandRows) {
            const int count = std::min(kBandRows, clipped.bottom - y);
            pictureRows.rows(y - rect.top, count, target.row(y) + clipped.left,
                             size_t(target.width()));
            makeOpaque(target, {clipped.left, y, clipped.right, y + count});
        }
        return;
    }
    const size_t columns = size_t(clipped.width());
    thread_local std::vector<Pixel> pictureBand, maskBand;
    pictureBand.resize(columns * kBandRows);
    std::optional<BilinearRows> maskRows;
    if (mask) {
        maskRows.emplace(*mask, rect.width(), rect.height(), firstColumn, endColumn);
        maskBand.resize(columns * kBandRows);
    }
    for (int y = clipped.top; y < clipped.bottom; y += kBandRows) {
        const int count = std::min(kBandRows, clipped.bottom - y);
        pictureRows.rows(y - rect.top, count, pictureBand.data(), columns);
        if (maskRows) maskRows->rows(y - rect.top, count, maskBand.data(), columns);
        for (int i = 0; i < count; ++i) {
            Pixel* line = pictureBand.data() + size_t(i) * columns;
            if (maskRows) maskRow(line, maskBand.data() + size_t(i) * columns, columns);
            blendPerPixelAlphaRow(target.row(y + i) + clipped.left, line, columns);
        }
    }
}

}  // namespace

void ComposePicture(const Bitmap32& picture, Bitmap32& target, const Rect& rect, bool resetAlpha,
                    const Bitmap32* mask) {
    // A mask that failed to load is empty: the mask layer stays black and the
    // picture fully transparent, so the target keeps the backdrop.
    if (mask && mask->isEmpty()) return;
    try {
        compose(picture, target, rect, resetAlpha, mask);
    } catch (const std::bad_alloc&) {
        // Without memory for the row buffers, a plain stretch into the rectangle.
        try {
            stretchBilinear(target, rect, picture);
            if (resetAlpha) makeOpaque(target, rect);
        } catch (const std::bad_alloc&) {
        }
    }
}

void ApplyMask(Bitmap32& layer, const Bitmap32& maskLayer) {
    for (int y = 0; y < layer.height(); ++y) {
        Pixel* row = layer.row(y);
        const int covered = y < maskLayer.height() ? std::min(layer.width(), maskLayer.width()) : 0;
        const Pixel* mask = covered > 0 ? maskLayer.row(y) : nullptr;
        for (int x = 0; x < covered; ++x) row[x] = (row[x] & 0x00FFFFFFu) | (blueOf(mask[x]) << 24);
        for (int x = covered; x < layer.width(); ++x) row[x] &= 0x00FFFFFFu;
    }
}

}  // namespace glimmora

/*
 * Scales a picture in two stages: the constructor settles the column mapping once, then rows()
 * makes any band of rows from it. The mapping is either a pixman source image with a scale
 * transform or, failing that, tables of column pairs and weights. The portable path blends two
 * source lines vertically into a scratch row, then blends neighbouring columns of that row.
 * stretchBilinear clips the target and asks for it as a single band.
 */
#include "core/stretch.h"
#include "core/vector_clones.h"

#include <algorithm>
#include <cstring>

#ifdef GLIMMORA_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace glimmora {

namespace {

// The source position of destination index i, as 24.8 fixed point, clamped to
// 0 .. sourceSize - 1.
int64_t sourcePosition(int64_t i, int64_t sourceSize, int64_t destinationSize) {
    // ((2i + 1) * S / (2D) - 1/2) * 256, rounded down.
    const int64_t numerator = (2 * i + 1) * sourceSize * 256 - destinationSize * 256;
    // Enlarging makes the numerator negative near the left or top edge, and those positions clamp
    // to 0. Stretching 2 pixels to 4 gives 0, 64, 192 and 256, the last clamped down from 320 by
    // the next line.
    int64_t position = numerator >= 0 ? numerator / (2 * destinationSize) : 0;
    return std::min(position, (sourceSize - 1) * 256);
}

// Both rows interpolated byte by byte: out = (a * (256 - w) + b * w + 128) / 256.
GLIMMORA_VECTOR_CLONES void lerpRows(Pixel* out, const Pixel* a, const Pixel* b, size_t count,
                                     uint32_t weight) {
    // The two weights add up to 256, so the largest sum is 255 * 256 + 128 = 65408, which still
    // fits in 16 bits.
    const uint16_t wb = uint16_t(weight);
    const uint16_t wa = uint16_t(256 - weight);
    const auto* pa = reinterpret_cast<const uint8_t*>(a);
    const auto* pb = reinterpret_cast<const uint8_t*>(b);
    auto* po = reinterpret_cast<uint8_t*>(out);
    const size_t bytes = count * sizeof(Pixel);
    for (size_t i = 0; i < bytes; ++i) po[i] = uint8_t((pa[i] * wa + pb[i] * wb + 128) >> 8);
}

// Two pixels interpolated with weight w (0..255) of the second.
inline Pixel lerpPixel(Pixel p, Pixel q, uint32_t w) {
    const uint32_t iw = 256 - w;
    // Two channels share one word, each with 8 spare bits above it, so neither sum carries into
    // the other. Values 10 and 20 with w = 64 give (1920 + 1280 + 128) >> 8 = 13.
    const uint32_t rb = (((p & 0xFF00FFu) * iw + (q & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
    // These channels were shifted down before multiplying, so their results already sit in the
    // upper byte of each half and need only the mask.
    const uint32_t ag =
        (((p >> 8) & 0xFF00FFu) * iw + ((q >> 8) & 0xFF00FFu) * w + 0x800080u) & 0xFF00FF00u;
    return rb | ag;
}

}  // namespace

BilinearRows::BilinearRows(const Bitmap32& src, int dstWidth, int dstHeight, int firstColumn,
                           int endColumn)
    : firstColumn_(firstColumn),
      columns_(endColumn - firstColumn),
      src_(src),
      dstHeight_(dstHeight) {
#ifdef GLIMMORA_HAVE_PIXMAN
    // pixman's coordinates are 16.16 fixed point: sizes up to 32767 only.
    constexpr int kPixmanLimit = 32767;
    if (src.width() <= kPixmanLimit && src.height() <= kPixmanLimit && dstWidth <= kPixmanLimit &&
        dstHeight <= kPixmanLimit) {
        // The image wraps the pixels of src without copying them; the const_cast only satisfies
        // the signature, as the image is used solely as a source.
        auto* image = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, src.width(), src.height(),
            reinterpret_cast<uint32_t*>(const_cast<Pixel*>(src.bits())), src.width() * 4);
        if (image) {
            pixman_transform_t transform;
            // The transform maps destination to source, so the scale is source over destination:
            // 100 pixels stretched to 400 give 0.25, or 16384.
            pixman_transform_init_scale(&transform,
                                        pixman_fixed_t((int64_t(src.width()) << 16) / dstWidth),
                                        pixman_fixed_t((int64_t(src.height()) << 16) / dstHeight));
            pixman_image_set_transform(image, &transform);
            pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            // Samples beyond the edge repeat the edge pixel, matching the clamp in sourcePosition.
            pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
            pixmanSource_ = image;
            return;
        }
    }
#endif
    const size_t columns = size_t(endColumn - firstColumn);
    left_.resize(columns);
    right_.resize(columns);
    weight_.resize(columns);
    // Positions never decrease with the column, so the two end columns bound every source column
    // needed. For 100 pixels stretched to 400, columns 200 to 299 need only source columns 49 to
    // 75.
    const int64_t first = sourcePosition(firstColumn, src.width(), dstWidth) >> 8;
    const int64_t last = std::min<int64_t>(
        (sourcePosition(endColumn - 1, src.width(), dstWidth) >> 8) + 1, src.width() - 1);
    firstSourceColumn_ = int(first);
    sourceColumns_ = int(last - first + 1);
    for (size_t i = 0; i < columns; ++i) {
        const int64_t position = sourcePosition(firstColumn + int64_t(i), src.width(), dstWidth);
        const int64_t left = position >> 8;
        left_[i] = uint32_t(left - first);
        // At the last source column both neighbours are the same pixel, which keeps the index
        // inside the window.
        right_[i] = uint32_t(std::min<int64_t>(left + 1, src.width() - 1) - first);
        weight_[i] = uint32_t(position & 0xFF);
    }
    // This scratch row is overwritten by portableRow, so two threads must not share one object
    // there.
    blended_.resize(size_t(sourceColumns_));
}

BilinearRows::~BilinearRows() {
#ifdef GLIMMORA_HAVE_PIXMAN
    if (pixmanSource_) pixman_image_unref(static_cast<pixman_image_t*>(pixmanSource_));
#endif
}

void BilinearRows::rows(int firstRow, int rowCount, Pixel* out, size_t outStride) {
#ifdef GLIMMORA_HAVE_PIXMAN
    if (pixmanSource_) {
        pixman_image_t* band =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, columns_, rowCount,
                                     reinterpret_cast<uint32_t*>(out), int(outStride * 4));
        if (band) {
            // The source offset is in stretched coordinates, before the transform, so every band
            // samples the same grid. PIXMAN_OP_SRC replaces alpha too.
            pixman_image_composite32(PIXMAN_OP_SRC, static_cast<pixman_image_t*>(pixmanSource_),
                                     nullptr, band, firstColumn_, firstRow, 0, 0, 0, 0, columns_,
                                     rowCount);
            pixman_image_unref(band);
            return;
        }
    }
#endif
    for (int i = 0; i < rowCount; ++i) portableRow(firstRow + i, out + size_t(i) * outStride);
}

void BilinearRows::portableRow(int y, Pixel* out) {
    const int64_t position = sourcePosition(y, src_.height(), dstHeight_);
    const int top = int(position >> 8);
    const uint32_t weight = uint32_t(position & 0xFF);
    const Pixel* line = src_.row(top) + firstSourceColumn_;
    // With weight 0, or on the last source row, the source line is used directly and no row below
    // it is read.
    if (weight != 0 && top + 1 < src_.height()) {
        lerpRows(blended_.data(), line, src_.row(top + 1) + firstSourceColumn_,
                 size_t(sourceColumns_), weight);
        // The scratch row also begins at firstSourceColumn_, so the same column tables index
        // either line.
        line = blended_.data();
    }
    const size_t columns = left_.size();
    const uint32_t* left = left_.data();
    const uint32_t* right = right_.data();
    const uint32_t* w = weight_.data();
    for (size_t i = 0; i < columns; ++i) out[i] = lerpPixel(line[left[i]], line[right[i]], w[i]);
}

void stretchBilinear(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src) {
    if (src.isEmpty() || dstRect.isEmpty()) return;
    const Rect target = intersect(dstRect, dst.bounds());
    if (target.isEmpty()) return;
    // The full dstRect size sets the scale and clipping only selects columns: a dstRect starting
    // at -50 on a bitmap starting at 0 begins at column 50, so the visible part is unchanged by
    // the cut.
    BilinearRows rows(src, dstRect.width(), dstRect.height(), target.left - dstRect.left,
                      target.right - dstRect.left);
    rows.rows(target.top - dstRect.top, target.height(), dst.row(target.top) + target.left,
              size_t(dst.width()));
}

}  // namespace glimmora

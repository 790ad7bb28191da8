#include "core/stretch.h"

#include <algorithm>
#include <cstring>

namespace glimmora {

namespace {

// The source position of destination index i, as 24.8 fixed point, clamped to
// 0 .. sourceSize - 1.
int64_t sourcePosition(int64_t i, int64_t sourceSize, int64_t destinationSize) {
    // ((2i + 1) * S / (2D) - 1/2) * 256, rounded down.
    const int64_t numerator = (2 * i + 1) * sourceSize * 256 - destinationSize * 256;
    int64_t position = numerator >= 0 ? numerator / (2 * destinationSize) : 0;
    return std::min(position, (sourceSize - 1) * 256);
}

// Both rows interpolated byte by byte: out = (a * (256 - w) + b * w + 128) / 256.
__attribute__((target_clones("avx2", "default"))) void lerpRows(Pixel* out, const Pixel* a,
                                                                const Pixel* b, size_t count,
                                                                uint32_t weight) {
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
    const uint32_t rb = (((p & 0xFF00FFu) * iw + (q & 0xFF00FFu) * w + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t ag =
        (((p >> 8) & 0xFF00FFu) * iw + ((q >> 8) & 0xFF00FFu) * w + 0x800080u) & 0xFF00FF00u;
    return rb | ag;
}

}  // namespace

BilinearRows::BilinearRows(const Bitmap32& src, int dstWidth, int dstHeight, int firstColumn,
                           int endColumn)
    : src_(src), dstHeight_(dstHeight) {
    const size_t columns = size_t(endColumn - firstColumn);
    left_.resize(columns);
    right_.resize(columns);
    weight_.resize(columns);
    const int64_t first = sourcePosition(firstColumn, src.width(), dstWidth) >> 8;
    const int64_t last = std::min<int64_t>(
        (sourcePosition(endColumn - 1, src.width(), dstWidth) >> 8) + 1, src.width() - 1);
    firstSourceColumn_ = int(first);
    sourceColumns_ = int(last - first + 1);
    for (size_t i = 0; i < columns; ++i) {
        const int64_t position = sourcePosition(firstColumn + int64_t(i), src.width(), dstWidth);
        const int64_t left = position >> 8;
        left_[i] = uint32_t(left - first);
        right_[i] = uint32_t(std::min<int64_t>(left + 1, src.width() - 1) - first);
        weight_[i] = uint32_t(position & 0xFF);
    }
    blended_.resize(size_t(sourceColumns_));
}

void BilinearRows::row(int y, Pixel* out) {
    const int64_t position = sourcePosition(y, src_.height(), dstHeight_);
    const int top = int(position >> 8);
    const uint32_t weight = uint32_t(position & 0xFF);
    const Pixel* line = src_.row(top) + firstSourceColumn_;
    if (weight != 0 && top + 1 < src_.height()) {
        lerpRows(blended_.data(), line, src_.row(top + 1) + firstSourceColumn_,
                 size_t(sourceColumns_), weight);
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
    BilinearRows rows(src, dstRect.width(), dstRect.height(), target.left - dstRect.left,
                      target.right - dstRect.left);
    for (int y = target.top; y < target.bottom; ++y)
        rows.row(y - dstRect.top, dst.row(y) + target.left);
}

}  // namespace glimmora

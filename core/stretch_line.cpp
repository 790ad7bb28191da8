#include "core/stretch_line.h"

#include <algorithm>
#include <cstring>

namespace glimmora {

namespace {

// The source index of destination index i of a span of dstLength mapped onto srcLength.
inline int64_t sourceIndex(int64_t srcStart, int64_t i, int64_t srcLength, int64_t dstLength) {
    return srcStart + (i * srcLength) / dstLength;
}

// One source column: every destination row is a fill with that row's source pixel.
void stretchColumn(Bitmap32& dst, const Rect& target, const Rect& dstRect, const Bitmap32& src,
                   const Rect& srcRect) {
    const int sx = srcRect.left;
    if (sx < 0 || sx >= src.width()) return;
    for (int y = target.top; y < target.bottom; ++y) {
        const int64_t sy =
            sourceIndex(srcRect.top, y - dstRect.top, srcRect.height(), dstRect.height());
        if (sy < 0 || sy >= src.height()) continue;
        std::fill(dst.row(y) + target.left, dst.row(y) + target.right, src.pixel(sx, int(sy)));
    }
}

// One source row: the first destination row is stretched, the others are copies of it.
bool stretchRow(Bitmap32& dst, const Rect& target, const Rect& dstRect, const Bitmap32& src,
                const Rect& srcRect) {
    const int sy = srcRect.top;
    if (sy < 0 || sy >= src.height()) return true;  // nothing of the source is inside
    // A column whose source lies outside src is left untouched; rows then differ,
    // so leave such copies to the general stretch.
    const int64_t firstSource =
        sourceIndex(srcRect.left, target.left - dstRect.left, srcRect.width(), dstRect.width());
    const int64_t lastSource = sourceIndex(srcRect.left, target.right - 1 - dstRect.left,
                                           srcRect.width(), dstRect.width());
    if (firstSource < 0 || lastSource >= src.width()) return false;
    Pixel* first = dst.row(target.top) + target.left;
    const Pixel* from = src.row(sy);
    if (srcRect.width() == dstRect.width()) {
        std::memmove(first, from + firstSource, size_t(target.width()) * sizeof(Pixel));
    } else {
        for (int x = target.left; x < target.right; ++x)
            first[x - target.left] =
                from[sourceIndex(srcRect.left, x - dstRect.left, srcRect.width(), dstRect.width())];
    }
    const size_t bytes = size_t(target.width()) * sizeof(Pixel);
    for (int y = target.top + 1; y < target.bottom; ++y)
        std::memcpy(dst.row(y) + target.left, first, bytes);
    return true;
}

}  // namespace

bool stretchLine(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect) {
    if (dstRect.isEmpty() || srcRect.isEmpty()) return false;
    const bool column = srcRect.width() == 1;
    const bool row = srcRect.height() == 1;
    if (!column && !row) return false;
    const Rect target = intersect(dstRect, dst.bounds());
    if (target.isEmpty()) return true;
    // The first row of a one-row copy is also the source of the others: when dst
    // and src are the same bitmap, only the column fill is safe.
    if (column) {
        if (&dst == &src) return false;
        stretchColumn(dst, target, dstRect, src, srcRect);
        return true;
    }
    if (&dst == &src) return false;
    return stretchRow(dst, target, dstRect, src, srcRect);
}

}  // namespace glimmora

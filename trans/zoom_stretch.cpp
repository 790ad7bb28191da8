#include "trans/zoom_stretch.h"
#include "core/vector_clones.h"

#include <cstring>

#include "core/blit.h"

namespace glimmora {

namespace {

GLIMMORA_VECTOR_CLONES void gatherRow(Pixel* to, const Pixel* from, const int32_t* columns,
                                      size_t count) {
    for (size_t i = 0; i < count; ++i) to[i] = from[columns[i]];
}

}  // namespace

void NearestStretch::draw(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src,
                          const Rect& srcRect) {
    const Rect target = intersect(dstRect, dst.bounds());
    if (dstRect.isEmpty() || srcRect.isEmpty() || target.isEmpty()) return;
    const bool sourceInside = srcRect.left >= 0 && srcRect.top >= 0 &&
                              srcRect.right <= src.width() && srcRect.bottom <= src.height();
    if (!sourceInside ||
        (dstRect.width() == srcRect.width() && dstRect.height() == srcRect.height())) {
        copyRect(dst, dstRect, src, srcRect);
        return;
    }
    const int64_t dstW = dstRect.width(), dstH = dstRect.height();
    const int64_t srcW = srcRect.width(), srcH = srcRect.height();
    const size_t count = size_t(target.width());
    columns_.resize(count);
    for (int32_t x = target.left; x < target.right; ++x)
        columns_[size_t(x - target.left)] =
            int32_t(srcRect.left + (int64_t(x - dstRect.left) * srcW) / dstW);
    const bool sameColumns = dstW == srcW;  // then column x takes x + (srcLeft − dstLeft)
    int64_t previous = -1;
    for (int32_t y = target.top; y < target.bottom; ++y) {
        const int64_t sy = srcRect.top + (int64_t(y - dstRect.top) * srcH) / dstH;
        Pixel* to = dst.row(y) + target.left;
        if (sy == previous) {
            std::memcpy(to, dst.row(y - 1) + target.left, count * sizeof(Pixel));
        } else if (sameColumns) {
            std::memcpy(to, src.row(int(sy)) + columns_[0], count * sizeof(Pixel));
        } else {
            gatherRow(to, src.row(int(sy)), columns_.data(), count);
        }
        previous = sy;
    }
}

}  // namespace glimmora

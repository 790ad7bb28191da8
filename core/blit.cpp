/*
 * Routes a rectangle copy to one of three paths: equal sizes are clipped and moved row by row,
 * other sizes are offered to stretchLine, and nearest-neighbour sampling takes what that declines.
 * Both local paths compute a clipped target in destination coordinates and map it back to the
 * source.
 */
#include "core/blit.h"

#include "core/stretch_line.h"

#include <cstring>
#include <vector>

namespace glimmora {

namespace {

void copySameSize(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect) {
    // Shift the destination by however much the source is clipped, and the other way round.
    const int dx = dstRect.left - srcRect.left;
    const int dy = dstRect.top - srcRect.top;
    Rect target = intersect(dstRect, dst.bounds());
    // Copying source columns 10 to 70 to destination column 0 gives dx = -10; if the source is 50
    // wide, its part 10 to 50 becomes target 0 to 40.
    target = intersect(target, intersect(srcRect, src.bounds()).translated(dx, dy));
    if (target.isEmpty()) return;
    const size_t bytes = size_t(target.width()) * sizeof(Pixel);
    // memmove tolerates overlap within a row, as when a bitmap is copied sideways onto itself.
    for (int y = target.top; y < target.bottom; ++y)
        std::memmove(dst.row(y) + target.left, src.row(y - dy) + (target.left - dx), bytes);
}

void stretchNearest(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect) {
    const Rect target = intersect(dstRect, dst.bounds());
    if (target.isEmpty()) return;
    const int64_t dstW = dstRect.width(), dstH = dstRect.height();
    const int64_t srcW = srcRect.width(), srcH = srcRect.height();
    // Source column of every destination column of the target, or -1 when it falls outside src.
    thread_local std::vector<int> columns;
    // The vector keeps its capacity between calls on the same thread, and the loop below
    // overwrites every entry.
    columns.resize(size_t(target.width()));
    for (int x = target.left; x < target.right; ++x) {
        // Offsets count from the unclipped dstRect so that clipping does not change the scale: 3
        // source columns over 6 map to 0, 0, 1, 1, 2, 2.
        const int64_t sx = srcRect.left + (int64_t(x - dstRect.left) * srcW) / dstW;
        columns[size_t(x - target.left)] = sx >= 0 && sx < src.width() ? int(sx) : -1;
    }
    for (int y = target.top; y < target.bottom; ++y) {
        const int64_t sy = srcRect.top + (int64_t(y - dstRect.top) * srcH) / dstH;
        if (sy < 0 || sy >= src.height()) continue;
        const Pixel* from = src.row(int(sy));
        Pixel* to = dst.row(y) + target.left;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] >= 0) to[i] = from[columns[i]];
    }
}

}  // namespace

void copyRect(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect) {
    // This also keeps a zero width or height away from the divisions in stretchNearest.
    if (dstRect.isEmpty() || srcRect.isEmpty()) return;
    if (dstRect.width() == srcRect.width() && dstRect.height() == srcRect.height())
        copySameSize(dst, dstRect, src, srcRect);
    else if (!stretchLine(dst, dstRect, src, srcRect))
        stretchNearest(dst, dstRect, src, srcRect);
}

void copyAt(Bitmap32& dst, int x, int y, const Bitmap32& src) {
    copyRect(dst, rectOfSize(x, y, src.width(), src.height()), src, src.bounds());
}

}  // namespace glimmora

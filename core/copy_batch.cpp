/*
 * Copies a batch of rectangles by walking destination rows instead of finishing one rectangle at a
 * time. copyRects first checks whether the whole batch qualifies; a single unsuitable copy sends
 * all of them through copyRect in list order. Otherwise copyChunk clips each copy once and then
 * visits the rows its chunk covers.
 */
#include "core/copy_batch.h"

#include <algorithm>
#include <cstring>

#include "core/blit.h"

namespace glimmora {

namespace {

struct ClippedCopy {
    const Bitmap32* source;
    Rect target;  // in dst, clipped to both bitmaps
    int dx, dy;   // target minus source position
};

// Bounds the array of clipped copies on the stack; longer batches are split.
constexpr size_t kChunk = 64;

// Copies one chunk row by row; all copies are same-size and none reads dst.
void copyChunk(Bitmap32& dst, std::span<const RectCopy> copies) {
    ClippedCopy clipped[kChunk];
    size_t count = 0;
    // The range starts inverted, so a chunk whose copies are all clipped away runs no rows.
    int top = dst.height(), bottom = 0;
    for (const RectCopy& c : copies) {
        const int dx = c.dstRect.left - c.srcRect.left;
        const int dy = c.dstRect.top - c.srcRect.top;
        Rect target = intersect(c.dstRect, dst.bounds());
        target = intersect(target, intersect(c.srcRect, c.source->bounds()).translated(dx, dy));
        if (target.isEmpty()) continue;
        clipped[count++] = {c.source, target, dx, dy};
        top = std::min(top, target.top);
        bottom = std::max(bottom, target.bottom);
    }
    for (int y = top; y < bottom; ++y) {
        Pixel* row = dst.row(y);
        // List order within a row lets the later copy win where targets overlap, as it would if
        // the rectangles were copied one after another.
        for (size_t i = 0; i < count; ++i) {
            const ClippedCopy& c = clipped[i];
            if (y < c.target.top || y >= c.target.bottom) continue;
            std::memcpy(row + c.target.left, c.source->row(y - c.dy) + (c.target.left - c.dx),
                        size_t(c.target.width()) * sizeof(Pixel));
        }
    }
}

}  // namespace

void copyRects(Bitmap32& dst, std::span<const RectCopy> copies) {
    // A copy that reads dst rules out row order, because it may need pixels that an earlier copy
    // would not have written yet.
    const bool rowByRow = std::all_of(copies.begin(), copies.end(), [&](const RectCopy& c) {
        return c.source != nullptr && c.source != &dst && c.srcRect.width() == c.dstRect.width() &&
               c.srcRect.height() == c.dstRect.height();
    });
    if (!rowByRow) {
        for (const RectCopy& c : copies)
            if (c.source) copyRect(dst, c.dstRect, *c.source, c.srcRect);
        return;
    }
    for (size_t first = 0; first < copies.size(); first += kChunk)
        copyChunk(dst, copies.subspan(first, std::min(kChunk, copies.size() - first)));
}

}  // namespace glimmora

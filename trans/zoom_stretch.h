#pragma once
// The nearest-pixel stretch of the zoom effects: a rectangle of a picture scaled
// into a rectangle of another, pixel for pixel the same as copyRect's stretch
// (destination column x takes source column srcLeft + (x − dstLeft)·srcW / dstW,
// rows likewise), but with the rows' work kept to plain copies. The zooms shrink
// up to a whole frame every step, most of the time by a factor between 1/2 and 1,
// and a row is copied the cheapest way its column table allows:
// - on processors with AVX2, eight pixels at a time wherever every eight
//   destination pixels take their columns from within sixteen consecutive
//   source pixels (factors from 1/2 up): two loads and two shuffles per eight
//   pixels, as fast as a plain copy of the row;
// - elsewhere, in runs of consecutive source columns, one memcpy each, where the
//   runs are long (shrinking by a factor just under 1: a skip every few dozen
//   pixels);
// - otherwise one table look-up per pixel.
// A destination row that repeats the previous source row is copied from the row
// above.

#include <cstdint>
#include <vector>

#include "core/bitmap32.h"

namespace glimmora {

class NearestStretch {
  public:
    // eightPixelBlocks false keeps to the copies every processor has (tests use
    // it to check those on any machine).
    explicit NearestStretch(bool eightPixelBlocks = true) : eightPixelBlocks_(eightPixelBlocks) {}

    // srcRect of src onto dstRect of dst; the part of dstRect outside dst is cut
    // off. Falls back to copyRect where the source rectangle leaves src.
    void draw(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect);

    // Consecutive destination pixels of a row taking consecutive source columns.
    struct ColumnRun {
        int32_t to;      // first destination pixel, counted from the clipped row's start
        int32_t from;    // its source column
        int32_t length;  // pixels
    };

  private:
    bool eightPixelBlocks_;
    // Kept between calls: no allocation per step. Destination pixels are counted
    // from the clipped row's start.
    std::vector<int32_t> columns_;  // source column of each destination pixel
    std::vector<ColumnRun> runs_;   // the same columns as runs
    // Eight-pixel blocks: the first source column of block b, and for each of its
    // pixels the offset from there (0-15), eight to a block.
    std::vector<int32_t> blockStarts_, blockOffsets_;
};

}  // namespace glimmora

#pragma once
// Stretching a whole picture onto a rectangle with bilinear filtering. Every
// channel, alpha included, is interpolated on its own (straight alpha), with the
// sample grid centred: destination pixel x samples the source at
// (x + 0.5) * srcWidth / dstWidth - 0.5, clamped to the picture's edges.

#include <cstdint>
#include <vector>

#include "core/bitmap32.h"

namespace glimmora {

// Produces the rows of src stretched to dstWidth x dstHeight, a band of rows at a
// time, limited to the columns [firstColumn, endColumn) of the stretched picture.
// Used where rows are blended or masked as soon as they are made, so no
// picture-sized scratch bitmap is needed. pixman does the work where it is
// available and the sizes fit its fixed-point coordinates (it is about twice as
// fast as the portable loops here); the two agree within a level or two.
class BilinearRows {
  public:
    // src must outlive this object and stay unchanged; all sizes positive and
    // 0 <= firstColumn < endColumn <= dstWidth.
    BilinearRows(const Bitmap32& src, int dstWidth, int dstHeight, int firstColumn, int endColumn);
    ~BilinearRows();
    BilinearRows(const BilinearRows&) = delete;
    BilinearRows& operator=(const BilinearRows&) = delete;

    // Writes rows [firstRow, firstRow + rowCount) (within 0 .. dstHeight - 1), each
    // endColumn - firstColumn pixels, to out; rows are outStride pixels apart.
    void rows(int firstRow, int rowCount, Pixel* out, size_t outStride);

  private:
    void portableRow(int y, Pixel* out);

    void* pixmanSource_ = nullptr;  // pixman_image_t*, when pixman does the work
    int firstColumn_ = 0;
    int columns_ = 0;
    const Bitmap32& src_;
    int dstHeight_;
    int firstSourceColumn_ = 0;  // of the vertical pass
    int sourceColumns_ = 0;
    std::vector<uint32_t> left_, right_;  // source columns, relative to firstSourceColumn_
    std::vector<uint32_t> weight_;        // of the right column, 0..255
    std::vector<Pixel> blended_;          // the vertical pass over the needed columns
};

// Stretches the whole of src onto dstRect of dst with bilinear filtering,
// replacing the pixels there (alpha included); the part of dstRect outside dst
// is cut off. Nothing happens for an empty src or dstRect.
void stretchBilinear(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src);

}  // namespace glimmora

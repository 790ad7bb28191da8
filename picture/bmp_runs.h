#pragma once
// The run-length compressed pixels of a BMP (RLE8 and RLE4). The data is a list of
// byte pairs: (n, v) with n > 0 repeats v n times (RLE4: the two colours of v's
// nibbles in turn, high nibble first); (0, 0) ends the row, (0, 1) ends the
// picture, (0, 2) is followed by a move right and down (dx, dy), and (0, n) for
// n >= 3 is followed by n literal indices padded to an even byte count.
// Pixels the runs never reach keep palette index 0, as in a bitmap whose index
// plane starts cleared; this keeps the picture opaque. Pixels past the right
// edge of a row are dropped.

#include <cstdint>
#include <span>

#include "core/bitmap32.h"
#include "picture/bmp_header.h"

namespace glimmora {

// Expands the runs into out, which is layout.width x layout.height already.
// Throws DecodeError when the data ends before the picture does (neither the
// end-of-picture escape nor the end of the last row was reached).
void expandBmpRuns(std::span<const uint8_t> runs, const BmpLayout& layout, Bitmap32& out);

}  // namespace glimmora

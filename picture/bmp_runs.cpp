/*
 * Replays the run-length commands of a BMP as a pen moving over the picture: x, y is the pen, p
 * the place in the data. Each command is checked against the remaining bytes before it is read,
 * and x is clipped to the width before anything is drawn. The loop condition keeps y inside the
 * picture whenever a row is fetched.
 */
#include "picture/bmp_runs.h"

#include <algorithm>

#include "picture/picture_decoder.h"

namespace glimmora {

void expandBmpRuns(std::span<const uint8_t> runs, const BmpLayout& layout, Bitmap32& out) {
    const int width = layout.width, height = layout.height;
    const bool fourBit = layout.compression == BmpCompression::rle4;
    const Pixel* palette = layout.palette.data();
    // Must come first: moves, early row ends and an early end of the picture leave pixels
    // untouched.
    out.fill(palette[0]);

    size_t p = 0;
    auto need = [&](size_t count) {
        if (runs.size() - p < count) throw DecodeError("BMP: runs past the end of the file");
    };
    // x stays at most width: every pixel from there on is dropped.
    int x = 0, y = 0;
    auto row = [&] { return out.row(layout.topDown ? y : height - 1 - y); };
    while (y < height) {
        need(2);
        const int count = runs[p], value = runs[p + 1];
        p += 2;
        if (count > 0) {
            const int end = std::min(x + count, width);
            Pixel* pixels = row();
            if (fourBit) {
                // The pair (5, 0x12) draws the colours 1, 2, 1, 2, 1; each run starts anew with
                // the high nibble.
                const Pixel colours[2] = {palette[value >> 4], palette[value & 15]};
                for (int i = 0; x < end; ++x, ++i) pixels[x] = colours[i & 1];
            } else {
                std::fill(pixels + x, pixels + end, palette[value]);
            }
            x = end;
            continue;
        }
        switch (value) {
            case 0:  // end of the row
                x = 0;
                ++y;
                break;
            case 1:  // end of the picture
                return;
            case 2:  // move right and down
                need(2);
                x = std::min(x + runs[p], width);
                // A move may lead below the last row; the loop then ends before another row is
                // fetched.
                y += runs[p + 1];
                p += 2;
                break;
            default: {  // literal indices
                // Five literals of 4 bits take 3 bytes and, padded, 4.
                const size_t bytes = fourBit ? (size_t(value) + 1) / 2 : size_t(value);
                need((bytes + 1) & ~size_t(1));
                const int end = std::min(x + value, width);
                Pixel* pixels = row();
                for (int i = 0; x < end; ++x, ++i) {
                    const uint8_t byte = runs[p + size_t(fourBit ? i / 2 : i)];
                    pixels[x] = palette[fourBit ? (i & 1 ? byte & 15 : byte >> 4) : byte];
                }
                // Skips the whole block even if the row's edge cut it short, or the next command
                // would be read from leftover indices.
                p += (bytes + 1) & ~size_t(1);
                break;
            }
        }
    }
}

}  // namespace glimmora

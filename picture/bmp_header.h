#pragma once
// The headers of a BMP file: the 14-byte file header ("BM", file size, offset of
// the pixels), then one of the info header versions, told apart by their size:
//   12      OS/2 1.x core header: 16-bit width and height, 3-byte palette entries;
//   16..64  OS/2 2.x header (64 bytes, or cut short): its first 40 bytes read as
//           the Windows header, compression 3 and 4 meaning Huffman and RLE24;
//   40      Windows header, masks (BI_BITFIELDS, BI_ALPHABITFIELDS) after it;
//   52, 56  the same with red, green, blue (and alpha) masks inside;
//   108, 124 and larger: the same with colour space fields after the masks.
// The pixels follow the palette; rows are bottom-up unless the height is negative.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/pixel.h"

namespace glimmora {

enum class BmpCompression { none, rle8, rle4, bitFields };

// Where one colour channel lies in a 16- or 32-bit pixel.
struct BmpChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maxValue = 0;  // mask >> shift; 0 = no such channel

    static BmpChannel fromMask(uint32_t mask);
    // The channel of pixel scaled to 0..255; 0 when the channel is absent.
    uint32_t value(uint32_t pixel) const {
        const uint32_t v = (pixel & mask) >> shift;
        if (maxValue == 255 || maxValue == 0) return v;
        return uint32_t((uint64_t(v) * 255 + maxValue / 2) / maxValue);
    }
};

struct BmpLayout {
    int width = 0;
    int height = 0;  // always positive
    bool topDown = false;
    int bitsPerPixel = 0;  // 1, 2, 4, 8, 16, 24 or 32
    BmpCompression compression = BmpCompression::none;
    // 16 and 32 bits: the channels (the defaults 5-5-5 and 8-8-8 unless masks are
    // given). hasAlpha: the alpha channel carries transparency.
    BmpChannel red, green, blue, alpha;
    bool hasAlpha = false;
    // 1 to 8 bits: the colours of the palette, opaque; indices past paletteSize
    // are black.
    std::array<Pixel, 256> palette{};
    int paletteSize = 0;
    // Where the pixels start in the file.
    size_t pixelOffset = 0;
};

// Reads the headers and the palette. Throws DecodeError for a file that is not a
// BMP, a header or palette past the end of the file, a pixel offset outside the
// file, an unsupported compression or bit depth, or an implausible size.
BmpLayout readBmpLayout(std::span<const uint8_t> data);

}  // namespace glimmora

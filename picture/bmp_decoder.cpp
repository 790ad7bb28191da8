/*
 * Turns the bytes of a BMP file into 32-bit pixels in three steps whose order matters. The headers
 * are read first and give the layout that all later steps rely on; then, for uncompressed pixels,
 * the file is checked to hold every row; only then is the bitmap allocated and filled. Run-length
 * pixels go to expandBmpRuns, which checks its own input, and other pictures are converted row by
 * row. Alpha is settled last, because it takes a look at the whole picture.
 */
#include "picture/bmp_decoder.h"

#include <algorithm>

#include "picture/bmp_header.h"
#include "picture/bmp_runs.h"

namespace glimmora {

namespace {

// Pixels of 1, 2 or 4 bits share a byte. With 2 bits, pixel 5 lies in byte 1 at shift 8 - 2 * (1 +
// 1) = 4. An index cannot leave the palette, which has 256 entries whatever the bit depth.
void decodeIndexedRow(const uint8_t* bytes, const BmpLayout& layout, Pixel* pixels) {
    const int bits = layout.bitsPerPixel;
    if (bits == 8) {
        for (int x = 0; x < layout.width; ++x) pixels[x] = layout.palette[bytes[x]];
        return;
    }
    const int perByte = 8 / bits;
    const unsigned indexMask = (1u << bits) - 1;
    for (int x = 0; x < layout.width; ++x) {
        // The leftmost pixel lies in the highest bits of its byte.
        const int shift = 8 - bits * (x % perByte + 1);
        pixels[x] = layout.palette[(bytes[x / perByte] >> shift) & indexMask];
    }
}

void decodeMaskedRow(const uint8_t* bytes, const BmpLayout& layout, Pixel* pixels) {
    const int bytesPerPixel = layout.bitsPerPixel / 8;
    for (int x = 0; x < layout.width; ++x, bytes += bytesPerPixel) {
        // Built byte by byte, low byte first, so neither the alignment of the row nor the byte
        // order of the machine matters. The casts keep a high fourth byte from being shifted into
        // the sign of an int.
        const uint32_t value = bytesPerPixel == 2
                                   ? uint32_t(bytes[0] | bytes[1] << 8)
                                   : uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                                         uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        const uint32_t alpha = layout.hasAlpha ? layout.alpha.value(value) : 255;
        pixels[x] = argb(alpha, layout.red.value(value), layout.green.value(value),
                         layout.blue.value(value));
    }
}

void decodeRow(const uint8_t* bytes, const BmpLayout& layout, Pixel* pixels) {
    switch (layout.bitsPerPixel) {
        case 24:
            for (int x = 0; x < layout.width; ++x, bytes += 3)
                pixels[x] = argb(255, bytes[2], bytes[1], bytes[0]);
            return;
        case 16:
        case 32:
            decodeMaskedRow(bytes, layout, pixels);
            return;
        default:
            decodeIndexedRow(bytes, layout, pixels);
    }
}

// Rows are padded to whole 32-bit words; the last row needs no padding.
uint64_t strideOf(const BmpLayout& layout) {
    // Five pixels of 24 bits are 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes.
    return (uint64_t(layout.width) * uint64_t(layout.bitsPerPixel) + 31) / 32 * 4;
}

// Checked before the bitmap is allocated: a header of a few bytes may claim a
// picture of a gigabyte.
void checkRowsFit(std::span<const uint8_t> data, const BmpLayout& layout) {
    // A 5 x 2 picture of 24 bits at offset 54 needs 54 + 16 + 15 = 85 bytes. The height is at
    // least 1 here, as readBmpLayout refuses anything less.
    const uint64_t rowBytes = (uint64_t(layout.width) * uint64_t(layout.bitsPerPixel) + 7) / 8;
    if (layout.pixelOffset + strideOf(layout) * uint64_t(layout.height - 1) + rowBytes >
        data.size())
        throw DecodeError("BMP: rows past the end of the file");
}

void decodeUncompressed(std::span<const uint8_t> data, const BmpLayout& layout, Bitmap32& out) {
    const uint64_t stride = strideOf(layout);
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* bytes = data.data() + layout.pixelOffset + stride * uint64_t(y);
        // In a bottom-up file the first stored row is the lowest one of the picture, so it goes to
        // height - 1.
        decodeRow(bytes, layout, out.row(layout.topDown ? y : layout.height - 1 - y));
    }
}

// Many writers leave the alpha of every pixel 0: such a picture is opaque.
// Returns whether every pixel is opaque afterwards.
bool settleAlpha(Bitmap32& bitmap) {
    Pixel* pixels = bitmap.bits();
    const size_t count = bitmap.pixelCount();
    // After the loop, any is 0 only if all alphas are 0, and all is 0xFF only if all are 255.
    // Alphas of 0 and 255 together give 255 and 0: a picture that keeps its transparency.
    uint32_t any = 0, all = 0xFF;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t alpha = alphaOf(pixels[i]);
        any |= alpha;
        all &= alpha;
    }
    if (any == 0) {
        for (size_t i = 0; i < count; ++i) pixels[i] |= kOpaqueBlack;
        return true;
    }
    return all == 0xFF;
}

}  // namespace

void BmpDecoder::decode(std::span<const uint8_t> data, const DecodeHint&,
                        DecodedPicture& out) const {
    const BmpLayout layout = readBmpLayout(data);
    const bool runs =
        layout.compression == BmpCompression::rle8 || layout.compression == BmpCompression::rle4;
    // The length of run-length data does not follow from the picture's size, so there is nothing
    // to compare beforehand.
    if (!runs) checkRowsFit(data, layout);
    out.bitmap.setSize(layout.width, layout.height);
    if (runs)
        expandBmpRuns(data.subspan(layout.pixelOffset), layout, out.bitmap);
    else
        decodeUncompressed(data, layout, out.bitmap);
    // Without an alpha channel the row functions and the palette have already written alpha 255.
    out.opaque = layout.hasAlpha ? settleAlpha(out.bitmap) : true;
    out.naturalWidth = layout.width;
    out.naturalHeight = layout.height;
    out.transparentIndex = -1;
    out.transparentPixel = 0;
}

}  // namespace glimmora

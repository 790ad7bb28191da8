#pragma once
// A small BMP writer for the decoder tests: any info header version, bit depth,
// channel masks, RLE8 or RLE4, bottom-up or top-down rows.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/pixel.h"

namespace glimmora::test {

enum class BmpWriteCompression { none, rle, bitFields, alphaBitFields };

struct BmpWriteSpec {
    int width = 13;
    int height = 5;
    uint32_t headerSize = 40;  // 12, 16..64 (OS/2), 40, 52, 56, 108, 124
    int bits = 24;
    BmpWriteCompression compression = BmpWriteCompression::none;
    // Red, green, blue, alpha. Bit fields: the layout of a pixel. A 32-bit picture
    // without compression stores 8-8-8 with alpha in the top byte whatever they
    // say; a header with room for masks carries them all the same.
    uint32_t masks[4] = {};
    bool topDown = false;
    // Palette entries written (1 to 8 bits); 0 = 2^bits.
    int paletteColours = 0;
};

inline bool bmpHeaderIsOs2(uint32_t size) {
    return size >= 16 && size <= 64 && size != 40 && size != 52 && size != 56;
}

// How many masks the info header itself holds.
inline int bmpMasksInHeader(uint32_t size) {
    return bmpHeaderIsOs2(size) || size < 52 ? 0 : size < 56 ? 3 : 4;
}

// The value a channel of 0..255 is stored as under mask (rounded to the mask's
// width), already shifted into place.
inline uint32_t bmpStoredChannel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint64_t max = mask >> shift;
    return uint32_t((value * max + 127) / 255) << shift;
}

// What a channel of 0..255 stored under mask reads back as at 8 bits: the stored
// value scaled so that 0 and the mask's maximum become 0 and 255.
inline uint32_t bmpRoundTrippedChannel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint64_t max = mask >> shift;
    const uint64_t stored = bmpStoredChannel(value, mask) >> shift;
    return uint32_t((stored * 255 + max / 2) / max);
}

namespace bmp_writer_detail {

inline void put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
inline void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16(out, at, v & 0xFFFF);
    put16(out, at + 2, v >> 16);
}
inline void append32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    put32(out, out.size() - 4, v);
}

// One row of indices as runs: repeats of one index as encoded runs, stretches
// without repeats of at least 3 as literal runs.
inline void appendRunRow(std::vector<uint8_t>& out, const uint32_t* row, int width, bool fourBit) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
        int literal = 0;
        while (x + literal < width && literal < 255 &&
               (x + literal + 1 >= width || row[x + literal + 1] != row[x + literal]))
            ++literal;
        if (run >= 2 || literal < 3) {
            out.push_back(uint8_t(run));
            out.push_back(uint8_t(fourBit ? row[x] << 4 | row[x] : row[x]));
            x += run;
            continue;
        }
        out.push_back(0);
        out.push_back(uint8_t(literal));
        const size_t start = out.size();
        for (int i = 0; i < literal; ++i) {
            if (!fourBit)
                out.push_back(uint8_t(row[x + i]));
            else if (i % 2 == 0)
                out.push_back(uint8_t(row[x + i] << 4));
            else
                out.back() |= uint8_t(row[x + i]);
        }
        if ((out.size() - start) % 2) out.push_back(0);
        x += literal;
    }
}

inline uint32_t packedPixel(const BmpWriteSpec& spec, Pixel p) {
    if (spec.compression == BmpWriteCompression::none) {
        if (spec.bits != 16) return p;
        const uint32_t m555[3] = {0x7C00, 0x03E0, 0x001F};
        return bmpStoredChannel(redOf(p), m555[0]) | bmpStoredChannel(greenOf(p), m555[1]) |
               bmpStoredChannel(blueOf(p), m555[2]);
    }
    return bmpStoredChannel(redOf(p), spec.masks[0]) | bmpStoredChannel(greenOf(p), spec.masks[1]) |
           bmpStoredChannel(blueOf(p), spec.masks[2]) | bmpStoredChannel(alphaOf(p), spec.masks[3]);
}

}  // namespace bmp_writer_detail

// Writes a BMP file. values: width x height, the top row first; palette indices
// for 1 to 8 bits (palette gives the colours), ARGB pixels otherwise.
inline std::vector<uint8_t> writeBmp(const BmpWriteSpec& spec, const std::vector<uint32_t>& values,
                                     const std::vector<Pixel>& palette = {}) {
    using namespace bmp_writer_detail;
    const bool core = spec.headerSize == 12;
    const bool indexed = spec.bits <= 8;
    const int colours = !indexed ? 0 : spec.paletteColours ? spec.paletteColours : 1 << spec.bits;
    uint32_t compression = 0;
    if (spec.compression == BmpWriteCompression::rle) compression = spec.bits == 8 ? 1 : 2;
    if (spec.compression == BmpWriteCompression::bitFields) compression = 3;
    if (spec.compression == BmpWriteCompression::alphaBitFields) compression = 6;

    std::vector<uint8_t> out(14 + spec.headerSize);
    out[0] = 'B', out[1] = 'M';
    std::vector<uint8_t> header(spec.headerSize < 40 ? 40 : spec.headerSize);
    put32(header, 0, spec.headerSize);
    if (core) {
        put16(header, 4, uint32_t(spec.width));
        put16(header, 6, uint32_t(spec.height));
        put16(header, 8, 1);
        put16(header, 10, uint32_t(spec.bits));
    } else {
        put32(header, 4, uint32_t(spec.width));
        put32(header, 8, uint32_t(spec.topDown ? -spec.height : spec.height));
        put16(header, 12, 1);
        put16(header, 14, uint32_t(spec.bits));
        put32(header, 16, compression);
        put32(header, 24, 2835);
        put32(header, 28, 2835);
        if (indexed && colours < (1 << spec.bits)) put32(header, 32, uint32_t(colours));
        for (int i = 0; i < bmpMasksInHeader(spec.headerSize); ++i)
            put32(header, 40 + 4 * size_t(i), spec.masks[i]);
        if (spec.headerSize >= 108) put32(header, 56, 0x73524742);  // 'sRGB'
        if (spec.headerSize >= 124) put32(header, 108, 4);          // perceptual intent
    }
    std::copy(header.begin(), header.begin() + spec.headerSize, out.begin() + 14);
    const int masksWanted = compression == 3 ? 3 : compression == 6 ? 4 : 0;
    for (int i = bmpMasksInHeader(spec.headerSize); i < masksWanted; ++i)
        append32(out, spec.masks[i]);
    for (int i = 0; i < colours; ++i) {
        const Pixel c = palette.at(size_t(i));
        out.push_back(uint8_t(blueOf(c)));
        out.push_back(uint8_t(greenOf(c)));
        out.push_back(uint8_t(redOf(c)));
        if (!core) out.push_back(0);
    }
    put32(out, 10, uint32_t(out.size()));

    const size_t pixelStart = out.size();
    for (int fileRow = 0; fileRow < spec.height; ++fileRow) {
        const int y = spec.topDown ? fileRow : spec.height - 1 - fileRow;
        const uint32_t* row = values.data() + size_t(y) * size_t(spec.width);
        if (spec.compression == BmpWriteCompression::rle) {
            appendRunRow(out, row, spec.width, spec.bits == 4);
            if (fileRow + 1 < spec.height) out.insert(out.end(), {0, 0});
            continue;
        }
        const size_t rowStart = out.size();
        const size_t stride = (size_t(spec.width) * size_t(spec.bits) + 31) / 32 * 4;
        out.resize(rowStart + stride);
        for (int x = 0; x < spec.width; ++x) {
            const uint32_t v = indexed ? row[x] : packedPixel(spec, row[x]);
            if (indexed) {
                const size_t bit = size_t(x) * size_t(spec.bits);
                out[rowStart + bit / 8] |= uint8_t(v << (8 - spec.bits - int(bit % 8)));
            } else {
                for (int b = 0; b < spec.bits / 8; ++b)
                    out[rowStart + size_t(x * (spec.bits / 8) + b)] =
                        uint8_t(spec.bits == 24 ? (b == 0   ? blueOf(v)
                                                   : b == 1 ? greenOf(v)
                                                            : redOf(v))
                                                : v >> (8 * b));
            }
        }
    }
    if (spec.compression == BmpWriteCompression::rle) out.insert(out.end(), {0, 1});
    if (spec.headerSize >= 24) put32(out, 14 + 20, uint32_t(out.size() - pixelStart));
    put32(out, 2, uint32_t(out.size()));
    return out;
}

}  // namespace glimmora::test

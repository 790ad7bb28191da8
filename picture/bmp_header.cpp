/*
 * Turns the headers of a BMP file into one BmpLayout, so that the decoders need not know the
 * header versions. The fields are read in the order they depend on each other: header size,
 * dimensions, bit depth, compression, channel masks, pixel offset, palette. A running position
 * marks the end of what has been read, and the pixel offset must not lie before it. Anything that
 * does not fit ends in a DecodeError, so a returned layout has a positive size, a known bit depth
 * and a pixel offset inside the file.
 */
#include "picture/bmp_header.h"

#include <algorithm>
#include <bit>

#include "picture/decode_limits.h"
#include "picture/picture_decoder.h"

namespace glimmora {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kWindowsHeaderSize = 40;

// Compression codes of the info header.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// Does no bounds check: the caller must know that four bytes are there.
uint32_t read32(std::span<const uint8_t> data, size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
}

uint16_t read16(std::span<const uint8_t> data, size_t at) {
    return uint16_t(data[at] | data[at + 1] << 8);
}

[[noreturn]] void fail(const char* what) {
    throw DecodeError(std::string("BMP: ") + what);
}

// The fields of an info header of any version; a field the header is too short
// to hold reads as 0.
class InfoHeader {
  public:
    // Holds a view, not a copy, so the file's data must outlive it.
    InfoHeader(std::span<const uint8_t> header) : header_(header) {}
    uint32_t u32(size_t at) const { return at + 4 <= header_.size() ? read32(header_, at) : 0; }
    uint16_t u16(size_t at) const { return at + 2 <= header_.size() ? read16(header_, at) : 0; }
    size_t size() const { return header_.size(); }

  private:
    std::span<const uint8_t> header_;
};

// The sizes 40, 52 and 56 lie in the same range but belong to Windows headers, so they are taken
// out.
bool isOs2Version2(uint32_t headerSize) {
    return headerSize >= 16 && headerSize <= 64 && headerSize != 40 && headerSize != 52 &&
           headerSize != 56;
}

}  // namespace

BmpChannel BmpChannel::fromMask(uint32_t mask) {
    // Needed before the shift: countr_zero(0) is 32, and shifting a 32-bit value by 32 is
    // undefined.
    if (mask == 0) return {};
    // The 5-bit red mask 0x7C00 gives shift 10 and maxValue 31, so a stored 16 becomes (16 * 255 +
    // 15) / 31 = 132.
    const int shift = std::countr_zero(mask);
    return {mask, shift, mask >> shift};
}

BmpLayout readBmpLayout(std::span<const uint8_t> data) {
    // The 18 bytes cover the file header and the size field after it, so the reads at offsets 10
    // and 14 need no check of their own.
    if (data.size() < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        fail("not a bitmap file");
    const uint32_t headerSize = read32(data, kFileHeaderSize);
    // At 16 bytes a header just holds the bit depth at offset 14; later fields then read as 0,
    // which means uncompressed and a full palette.
    if (headerSize != kCoreHeaderSize && headerSize < 16) fail("unknown header version");
    if (headerSize > data.size() - kFileHeaderSize) fail("header past the end of the file");
    const InfoHeader info(data.subspan(kFileHeaderSize, headerSize));
    const bool core = headerSize == kCoreHeaderSize;
    const bool os2 = isOs2Version2(headerSize);

    BmpLayout layout;
    int64_t width = 0, height = 0;
    if (core) {
        width = info.u16(4);
        height = info.u16(6);
        layout.bitsPerPixel = info.u16(10);
    } else {
        // The sizes are signed here. Widening to 64 bits lets the height -2147483648 be negated
        // without overflow.
        width = int32_t(info.u32(4));
        height = int32_t(info.u32(8));
        layout.bitsPerPixel = info.u16(14);
    }
    layout.topDown = height < 0;
    height = height < 0 ? -height : height;
    // Also refuses a width or height of 0 and a negative width.
    if (!plausiblePictureSize(width, height, data.size())) fail("unsupported picture size");
    layout.width = int(width);
    layout.height = int(height);

    const int bits = layout.bitsPerPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        fail("unsupported bit depth");

    // The masks the compression asks for; those the header lacks follow it.
    const uint32_t compression = core ? kRgb : info.u32(16);
    // How many masks must be known in the end, counted in the order red, green, blue, alpha.
    int masksWanted = 0;
    switch (compression) {
        case kRgb:
            break;
        case kRle8:
            if (bits != 8) fail("RLE8 needs 8 bits per pixel");
            layout.compression = BmpCompression::rle8;
            break;
        case kRle4:
            if (bits != 4) fail("RLE4 needs 4 bits per pixel");
            layout.compression = BmpCompression::rle4;
            break;
        case kBitFields:
        case kAlphaBitFields:
            // OS/2 2.x uses code 3 for its Huffman compression.
            if (os2) fail("unsupported compression");
            if (bits != 16 && bits != 32) fail("bit fields need 16 or 32 bits per pixel");
            layout.compression = BmpCompression::bitFields;
            masksWanted = compression == kBitFields ? 3 : 4;
            break;
        default:
            fail("unsupported compression");
    }
    // A 52-byte header holds three masks, one of 56 bytes or more holds four. An OS/2 header has
    // other fields there, so none are read from it.
    const int masksInHeader = os2 || headerSize < 52 ? 0 : headerSize < 56 ? 3 : 4;
    uint32_t masks[4] = {};
    for (int i = 0; i < masksInHeader; ++i) masks[i] = info.u32(kWindowsHeaderSize + 4 * size_t(i));
    size_t position = kFileHeaderSize + headerSize;
    // A 40-byte header with compression 3 has its masks at 54, 58 and 62, which moves position to
    // 66. A 56-byte header already holds all four, so the loop does not run.
    for (int i = masksInHeader; i < masksWanted; ++i, position += 4) {
        if (position + 4 > data.size()) fail("masks past the end of the file");
        masks[i] = read32(data, position);
    }

    if (bits == 16 || bits == 32) {
        uint32_t alphaMask = masks[3];
        if (layout.compression != BmpCompression::bitFields) {
            // The default masks; a 32-bit picture keeps the alpha mask its header names.
            masks[0] = bits == 16 ? 0x7C00 : 0xFF0000;
            masks[1] = bits == 16 ? 0x03E0 : 0x00FF00;
            masks[2] = bits == 16 ? 0x001F : 0x0000FF;
            // In a 16-bit picture without bit fields the top bit is not taken as alpha, even if
            // the header names a mask.
            if (bits == 16) alphaMask = 0;
        }
        layout.red = BmpChannel::fromMask(masks[0]);
        layout.green = BmpChannel::fromMask(masks[1]);
        layout.blue = BmpChannel::fromMask(masks[2]);
        layout.alpha = BmpChannel::fromMask(alphaMask);
        layout.hasAlpha = alphaMask != 0;
    }

    const uint32_t offset = read32(data, 10);
    // position now lies past the headers and masks. The check keeps the subtraction that sizes the
    // palette from going below zero.
    if (offset < position || offset >= data.size()) fail("pixel offset outside the file");
    layout.pixelOffset = offset;

    if (bits <= 8) {
        // The palette lies between the headers and the pixels; a file may hold
        // fewer colours than the bit depth allows.
        const uint32_t usedColours = core ? 0 : info.u32(32);
        const uint32_t maxColours = uint32_t(1) << bits;
        const uint32_t colours =
            usedColours > 0 && usedColours < maxColours ? usedColours : maxColours;
        const size_t entrySize = core ? 3 : 4;
        // With 8 bits, offset 1078 and position 54 there is room for 1024 / 4 = 256 colours;
        // offset 118 leaves room for 16, and indices from 16 on stay black. The limit also keeps
        // the palette reads inside the file.
        const size_t fitting = (offset - position) / entrySize;
        layout.paletteSize = int(std::min<size_t>(colours, fitting));
        if (layout.paletteSize == 0) fail("no palette");
        layout.palette.fill(kOpaqueBlack);
        for (int i = 0; i < layout.paletteSize; ++i, position += entrySize)
            layout.palette[size_t(i)] =
                argb(255, data[position + 2], data[position + 1], data[position]);
    }
    return layout;
}

}  // namespace glimmora

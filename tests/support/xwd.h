#pragma once
// Reads the X Window Dump format that `xwd` writes: a big-endian header of 25
// 32-bit fields and the window name, the colour map entries, then the pixel
// rows. Only true-colour Z-pixmaps of 24 or 32 bits per pixel (what Xvfb gives
// at depth 24) are understood, true colour or direct colour (whose channels
// go through the dump's colour map); anything else gives an empty picture.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace glimmora::test {

// Pixels as 0xRRGGBB, row by row.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

namespace xwd_detail {

inline uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
}

// The value of the bits under mask, scaled to 0..255.
inline uint32_t channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

}  // namespace xwd_detail

inline RgbPicture parseXwd(const std::vector<uint8_t>& bytes) {
    using xwd_detail::bigEndian32;
    enum Field {
        HeaderSize,
        FileVersion,
        PixmapFormat,
        PixmapDepth,
        PixmapWidth,
        PixmapHeight,
        XOffset,
        ByteOrder,
        BitmapUnit,
        BitmapBitOrder,
        BitmapPad,
        BitsPerPixel,
        BytesPerLine,
        VisualClass,
        RedMask,
        GreenMask,
        BlueMask,
        BitsPerRgb,
        ColormapEntries,
        ColourCount,
        FieldCount = 25
    };
    constexpr uint32_t kZPixmap = 2, kTrueColor = 4, kDirectColor = 5, kLsbFirst = 0;
    if (bytes.size() < FieldCount * 4) return {};
    const auto field = [&](Field f) { return bigEndian32(bytes, size_t(f) * 4); };
    const uint32_t visualClass = field(VisualClass);
    if (field(FileVersion) != 7 || field(PixmapFormat) != kZPixmap ||
        (visualClass != kTrueColor && visualClass != kDirectColor))
        return {};
    const uint32_t bitsPerPixel = field(BitsPerPixel);
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return {};
    const size_t width = field(PixmapWidth), height = field(PixmapHeight);
    const size_t stride = field(BytesPerLine);
    const size_t start = size_t(field(HeaderSize)) + size_t(field(ColourCount)) * 12;
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        stride < width * bitsPerPixel / 8 || start + stride * height > bytes.size())
        return {};
    const bool lsbFirst = field(ByteOrder) == kLsbFirst;
    const uint32_t red = field(RedMask), green = field(GreenMask), blue = field(BlueMask);
    const size_t pixelBytes = bitsPerPixel / 8;

    // Direct colour: each channel's value indexes the colour map, whose entries
    // (pixel, red, green, blue as 32 + 3 x 16 bits, flags, pad) carry the
    // index in each channel's bits of their pixel value.
    std::vector<uint32_t> channelMap[3];
    if (visualClass == kDirectColor) {
        const uint32_t masks[3] = {red, green, blue};
        const size_t colours = field(ColourCount), mapStart = field(HeaderSize);
        for (int c = 0; c < 3; ++c) {
            int shift = 0;
            while (masks[c] && !((masks[c] >> shift) & 1)) ++shift;
            channelMap[c].resize(masks[c] ? (masks[c] >> shift) + 1 : 1);
            for (size_t i = 0; i < channelMap[c].size(); ++i)
                channelMap[c][i] =
                    uint32_t(i * 255 / std::max<size_t>(channelMap[c].size() - 1, 1));
            for (size_t i = 0; i < colours; ++i) {
                const size_t at = mapStart + i * 12;
                const uint32_t pixel = bigEndian32(bytes, at);
                const uint32_t value = uint32_t(bytes[at + 4 + 2 * c]);  // high byte of 16 bits
                const uint32_t index = (pixel & masks[c]) >> shift;
                if (index < channelMap[c].size()) channelMap[c][index] = value;
            }
        }
    }
    const auto mapped = [&](int c, uint32_t pixel, uint32_t mask) {
        if (channelMap[c].empty()) return xwd_detail::channel(pixel, mask);
        int shift = 0;
        while (mask && !((mask >> shift) & 1)) ++shift;
        const uint32_t index = (pixel & mask) >> shift;
        return index < channelMap[c].size() ? channelMap[c][index] : 0u;
    };

    RgbPicture picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.pixels.resize(width * height);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes.data() + start + y * stride;
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * pixelBytes;
            uint32_t value = 0;
            for (size_t i = 0; i < pixelBytes; ++i)
                value |= uint32_t(p[i]) << (8 * (lsbFirst ? i : pixelBytes - 1 - i));
            picture.pixels[y * width + x] =
                mapped(0, value, red) << 16 | mapped(1, value, green) << 8 | mapped(2, value, blue);
        }
    }
    return picture;
}

}  // namespace glimmora::test

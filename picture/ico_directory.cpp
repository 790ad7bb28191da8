/*
 * Picks one image from an icon directory in a single pass: each entry gives a first size and
 * depth, the payload it points to may override them by its own header, and the result competes
 * with the best so far. The read helpers do no bounds checks, so their callers test the span's
 * size first.
 */
#include "picture/ico_directory.h"

#include <cstring>

namespace glimmora {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;

uint32_t read16(std::span<const uint8_t> data, size_t at) {
    return uint32_t(data[at] | data[at + 1] << 8);
}

uint32_t read32(std::span<const uint8_t> data, size_t at) {
    return read16(data, at) | read16(data, at + 2) << 16;
}

uint32_t readBigEndian32(std::span<const uint8_t> data, size_t at) {
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
           data[at + 3];
}

struct IcoImage {
    uint64_t pixels = 0;
    uint32_t bitsPerPixel = 0;
};

// Corrects an entry by its payload's header: a PNG's IHDR chunk (size, bit depth
// and colour type) or a BMP info header (bits per pixel).
void readPayloadHeader(std::span<const uint8_t> data, uint32_t offset, IcoImage& image) {
    static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The offset is compared first so that the subtraction cannot wrap; 26 bytes reach the PNG
    // colour type at index 25, the furthest byte read.
    if (offset > data.size() || data.size() - offset < 26) return;
    const std::span<const uint8_t> payload = data.subspan(offset);
    if (std::memcmp(payload.data(), kPngSignature, sizeof kPngSignature) == 0) {
        static constexpr uint32_t kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
        const uint32_t colourType = payload[25];
        const uint32_t channels = colourType < 7 ? kChannels[colourType] : 0;
        image.pixels = uint64_t(readBigEndian32(payload, 16)) * readBigEndian32(payload, 20);
        // An RGBA file of 8 bits per channel gives 8 * 4 = 32, on the same scale as an entry's
        // bits per pixel.
        image.bitsPerPixel = payload[24] * channels;
    } else if (read32(payload, 0) >= 40 && read16(payload, 14) > 0) {
        image.bitsPerPixel = read16(payload, 14);
    }
}

}  // namespace

int bestIcoImage(std::span<const uint8_t> data) {
    if (data.size() < kHeaderSize || read16(data, 0) != 0) return 0;
    const size_t count = read16(data, 4);
    int best = 0;
    IcoImage bestImage;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kHeaderSize + i * kEntrySize;
        // A count larger than the file holds ends the search here, keeping the best of the
        // complete entries.
        if (at + kEntrySize > data.size()) break;
        IcoImage image;
        const uint32_t width = data[at] ? data[at] : 256,
                       height = data[at + 1] ? data[at + 1] : 256;
        image.pixels = uint64_t(width) * height;
        image.bitsPerPixel = read16(data, at + 6);
        readPayloadHeader(data, read32(data, at + 12), image);
        if (i == 0 || image.pixels > bestImage.pixels ||
            (image.pixels == bestImage.pixels && image.bitsPerPixel > bestImage.bitsPerPixel)) {
            best = int(i);
            bestImage = image;
        }
    }
    return best;
}

}  // namespace glimmora

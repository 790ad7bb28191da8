/*
 * Walks the marker segments of a JPEG up to its first scan, takes the first APP1 segment with an
 * Exif signature and looks up the orientation entry in the TIFF structure inside it.
 * findExifOrientation hands the offset found by findInTiff back as an offset into the whole JPEG.
 * That lets setExifOrientation overwrite the two value bytes in place, so the file keeps its
 * length and nothing after the tag moves. exifOrientation reduces the result to a usable 1..8.
 */
#include "tools/pack/exif_orientation.h"

#include <cstring>

namespace glimmora::pack {

namespace {

constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kApp1 = 0xE1;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kIfdEntrySize = 12;
constexpr char kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};

uint16_t bigEndian16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// Reads TIFF numbers in the structure's own byte order; every read is checked
// against the end of the structure by the caller.
struct TiffReader {
    std::span<const uint8_t> tiff;
    bool bigEndian = false;

    uint16_t u16(size_t at) const {
        const uint8_t* p = tiff.data() + at;
        return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    uint32_t u32(size_t at) const {
        return bigEndian ? uint32_t(u16(at)) << 16 | u16(at + 2)
                         : uint32_t(u16(at + 2)) << 16 | u16(at);
    }
};

// The orientation entry of IFD0; position relative to the TIFF structure.
std::optional<ExifOrientationTag> findInTiff(std::span<const uint8_t> tiff) {
    // The TIFF header takes eight bytes: two for the byte order, the number 42 in two and the
    // offset of IFD0 in four.
    if (tiff.size() < 8) return std::nullopt;
    TiffReader reader{tiff};
    if (tiff[0] == 'M' && tiff[1] == 'M')
        reader.bigEndian = true;
    else if (tiff[0] != 'I' || tiff[1] != 'I')
        return std::nullopt;
    if (reader.u16(2) != 42) return std::nullopt;
    // Held in 64 bits so that an offset near 0xFFFFFFFF cannot wrap in the sums below and slip
    // past the size checks, even where size_t has 32 bits.
    const uint64_t ifd = reader.u32(4);
    if (ifd < 8 || ifd + 2 > tiff.size()) return std::nullopt;
    const uint16_t count = reader.u16(size_t(ifd));
    for (uint64_t i = 0; i < count; ++i) {
        // With IFD0 at 8, entry 1 starts at 8 + 2 + 12 = 22: its tag is at 22, its type at 24, its
        // count at 26 and its value at 30.
        const uint64_t entry = ifd + 2 + i * kIfdEntrySize;
        if (entry + kIfdEntrySize > tiff.size()) return std::nullopt;
        if (reader.u16(size_t(entry)) != kOrientationTag) continue;
        // One SHORT: its value sits in the first two bytes of the value field.
        if (reader.u16(size_t(entry + 2)) != kShortType || reader.u32(size_t(entry + 4)) < 1)
            return std::nullopt;
        return ExifOrientationTag{reader.u16(size_t(entry + 8)), size_t(entry + 8),
                                  reader.bigEndian};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ExifOrientationTag> findExifOrientation(std::span<const uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != kMarkerStart || jpeg[1] != kStartOfImage) return std::nullopt;
    size_t at = 2;
    while (at + 2 <= jpeg.size()) {
        if (jpeg[at] != kMarkerStart) return std::nullopt;
        // Any number of 0xFF fill bytes may precede a marker code.
        while (at + 2 < jpeg.size() && jpeg[at + 1] == kMarkerStart) ++at;
        // The loop above stops while at + 1 is still inside the data, so this read is in range
        // even when the file ends in fill bytes.
        const uint8_t marker = jpeg[at + 1];
        at += 2;
        if (marker == kStartOfScan || marker == kEndOfImage) return std::nullopt;
        // Restart markers and TEM stand alone; every other marker has a length.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (at + 2 > jpeg.size()) return std::nullopt;
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of payload,
        // and the next marker lies 16 bytes on from here. A length below 2 would make the
        // subtraction below wrap.
        const size_t length = bigEndian16(jpeg.data() + at);
        if (length < 2 || at + length > jpeg.size()) return std::nullopt;
        const std::span<const uint8_t> payload = jpeg.subspan(at + 2, length - 2);
        if (marker == kApp1 && payload.size() >= sizeof kExifSignature &&
            std::memcmp(payload.data(), kExifSignature, sizeof kExifSignature) == 0) {
            const size_t tiffStart = at + 2 + sizeof kExifSignature;
            std::optional<ExifOrientationTag> tag =
                findInTiff(jpeg.subspan(tiffStart, payload.size() - sizeof kExifSignature));
            // For an Exif segment right after the start marker, tiffStart is 4 + 2 + 6 = 12, so a
            // value at 18 in the TIFF structure is at 30 in the JPEG.
            if (tag) tag->position += tiffStart;
            // The first Exif segment decides: without a tag in it the search ends here, and later
            // segments are not tried.
            return tag;
        }
        at += length;
    }
    return std::nullopt;
}

int exifOrientation(std::span<const uint8_t> jpeg) {
    const std::optional<ExifOrientationTag> tag = findExifOrientation(jpeg);
    return tag && tag->value >= 1 && tag->value <= 8 ? tag->value : kUprightOrientation;
}

void setExifOrientation(std::span<uint8_t> jpeg, const ExifOrientationTag& tag, uint16_t value) {
    if (tag.position + 2 > jpeg.size()) return;
    const uint8_t high = uint8_t(value >> 8), low = uint8_t(value & 0xFF);
    jpeg[tag.position] = tag.bigEndian ? high : low;
    jpeg[tag.position + 1] = tag.bigEndian ? low : high;
}

}  // namespace glimmora::pack

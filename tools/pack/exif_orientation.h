#pragma once
// The EXIF orientation of a JPEG: tag 0x0112 in IFD0 of the TIFF structure inside
// the first APP1 "Exif" segment. Its values 1..8 say how the stored pixels must be
// turned to show the picture upright; 1 means as stored.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace glimmora::pack {

inline constexpr int kUprightOrientation = 1;

// The orientation tag found in a JPEG.
struct ExifOrientationTag {
    int value = kUprightOrientation;  // as stored: any 16-bit number
    size_t position = 0;              // of the 16-bit value in the JPEG bytes
    bool bigEndian = false;           // the TIFF byte order ("MM")
};

// The orientation tag of the JPEG before its first scan. Absent for bytes that are
// no JPEG, a JPEG without an Exif segment or without the tag, and for a segment
// whose structure points outside itself or ends early.
std::optional<ExifOrientationTag> findExifOrientation(std::span<const uint8_t> jpeg);

// The orientation the picture asks for: 1..8; 1 without a readable tag or for a
// value outside 1..8.
int exifOrientation(std::span<const uint8_t> jpeg);

// Writes value over the tag in the JPEG bytes it was found in, in the tag's byte order.
void setExifOrientation(std::span<uint8_t> jpeg, const ExifOrientationTag& tag, uint16_t value);

}  // namespace glimmora::pack

#pragma once
// What a picture says about itself in its header: when it was taken and its
// title, as cameras and photo managers write them. Read from the first bytes of
// a file (the metadata sits before the picture data), never from the pixels.
//
// JPEG: the APP1 "Exif" segment (IFD0 ImageDescription, the Exif IFD's
// DateTimeOriginal) and the APP1 XMP packet (dc:title). PNG: the eXIf chunk,
// an uncompressed iTXt XMP packet, and tEXt/iTXt "Title". TIFF: the file's own
// IFD0 and Exif IFD. The bytes come from strangers: every offset and length is
// checked against the end of the bytes given, which may end anywhere.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace glimmora::pack {

struct PictureFacts {
    // "YYYY:MM:DD HH:MM:SS" as the camera wrote it (its own local time).
    std::optional<std::string> captureTime;
    // UTF-8, whitespace trimmed, never empty when present.
    std::optional<std::string> title;
};

PictureFacts readPictureFacts(std::span<const uint8_t> head);

// How many bytes of a file readPictureFacts needs at most to see what cameras
// and photo managers write: two full APP1 segments and some before them.
inline constexpr size_t kPictureHeadBytes = 256 * 1024;

}  // namespace glimmora::pack

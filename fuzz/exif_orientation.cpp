// Fuzzes the EXIF orientation reader of JPEG files: any bytes must give no tag
// or a tag whose value lies inside the bytes, and writing a new value over a
// found tag must be read back as that value at the same place.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "tools/pack/exif_orientation.h"

using namespace glimmora::pack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> jpeg(data, size);
    const int orientation = exifOrientation(jpeg);
    if (orientation < 1 || orientation > 8) std::abort();
    const auto tag = findExifOrientation(jpeg);
    if (!tag) {
        if (orientation != kUprightOrientation) std::abort();
        return 0;
    }
    if (tag->position + 2 > size) std::abort();
    if ((tag->value >= 1 && tag->value <= 8) != (orientation == tag->value)) std::abort();

    // What the upright transform does to its copy: the tag set to 1.
    std::vector<uint8_t> copy(data, data + size);
    setExifOrientation(copy, *tag, kUprightOrientation);
    const auto again = findExifOrientation(copy);
    if (!again || again->position != tag->position || again->value != kUprightOrientation)
        std::abort();
    return 0;
}

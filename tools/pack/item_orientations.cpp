/*
 * Extracts a package's JPEG items one at a time to a scratch file and reads the EXIF orientation
 * from the bytes.
 */
#include "tools/pack/item_orientations.h"

#include <vector>

#include "package/extract.h"
#include "picture/jpeg_decoder.h"
#include "tools/pack/exif_orientation.h"
#include "tools/pack/file_bytes.h"
#include "tools/pack/scratch_folder.h"

namespace glimmora::pack {

std::map<size_t, int> carriedOrientations(const Package& package) {
    std::map<size_t, int> orientations;
    const ScratchFolder folder;
    // Without a scratch folder the result is empty, just as when no item needs turning.
    if (!folder.ok()) return orientations;
    // Shared by the items: each is read back before the next is extracted.
    const std::string target = folder.file("item");
    for (size_t i = 0; i < package.items.size(); ++i) {
        if (!isJpegExtension(package.items[i].Ext)) continue;
        std::vector<uint8_t> bytes;
        if (!Extract(itemRequest(package, package.items[i], target)) ||
            !readFileBytes(target, bytes))
            continue;
        const int orientation = exifOrientation(bytes);
        if (orientation != kUprightOrientation) orientations[i] = orientation;
    }
    return orientations;
}

}  // namespace glimmora::pack

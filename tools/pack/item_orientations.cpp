#include "tools/pack/item_orientations.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "package/extract.h"
#include "tools/pack/exif_orientation.h"
#include "tools/pack/jpeg_upright.h"
#include "tools/pack/scratch_folder.h"

namespace glimmora::pack {

std::map<size_t, int> carriedOrientations(const Package& package) {
    std::map<size_t, int> orientations;
    const ScratchFolder folder;
    if (!folder.ok()) return orientations;
    const std::string target = folder.file("item");
    for (size_t i = 0; i < package.items.size(); ++i) {
        if (!isJpegExtension(package.items[i].Ext)) continue;
        if (!Extract(itemRequest(package, package.items[i], target))) continue;
        std::ifstream in(target, std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        const int orientation = exifOrientation(bytes);
        if (orientation != kUprightOrientation) orientations[i] = orientation;
    }
    return orientations;
}

}  // namespace glimmora::pack

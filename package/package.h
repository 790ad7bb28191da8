#pragma once
// A content package as read from the end of a file: where it starts, its header,
// its texts and its four tables. Read once per run and then only looked at.

#include <cstdint>
#include <string>
#include <vector>

#include "package/format.h"

namespace glimmora {

// The eleven areas of a package, in file order.
enum class Area {
    ItemData = 1,
    Preview,
    ConfigBanner,
    ExitBanner,
    Logo,
    ItemTable,
    MaskTable,
    SoundTable,
    BackdropPicture,
    Melodies,
    Texts,
};

struct Package {
    std::string path;      // the file the package was read from
    int64_t fileSize = 0;  // F
    int64_t start = 0;     // P = F - PackageSize
    PackageHeader header;
    PackageTexts texts;
    std::vector<ItemRecord> items;
    std::vector<MaskRecord> masks;
    std::vector<SoundRecord> sounds;
    std::vector<MelodyRecord> melodies;

    // Absolute file position of an area, computed afresh from P and the header sizes.
    int64_t areaStart(Area area) const;
};

// Size of an area as the header gives it (0 for the text block, which has none).
int64_t areaSize(const PackageHeader& header, Area area);

}  // namespace glimmora

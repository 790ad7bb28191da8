/*
 * Finds areas by adding up header sizes, as the file stores no area positions.
 */
#include "package/package.h"

namespace glimmora {

int64_t areaSize(const PackageHeader& h, Area area) {
    switch (area) {
        case Area::ItemData:
            return h.ItemDataSize;
        case Area::Preview:
            return h.PreviewSize;
        case Area::ConfigBanner:
            return h.ConfigBannerSize;
        // The exit banner, logo and backdrop lie compressed in the file, so their stored size
        // counts.
        case Area::ExitBanner:
            return h.ExitBannerStoredSize;
        case Area::Logo:
            return h.LogoStoredSize;
        case Area::ItemTable:
            return h.PictureTableSize;
        case Area::MaskTable:
            return h.MaskTableSize;
        case Area::SoundTable:
            return h.EnterSoundTableSize;
        case Area::BackdropPicture:
            return h.BackdropPictureStoredSize;
        case Area::Melodies:
            return h.MelodySectionSize;
        case Area::Texts:
            return 0;
    }
    return 0;
}

int64_t Package::areaStart(Area area) const {
    int64_t position = start;
    // Relies on Area values being consecutive and in file order. With start 1000, ItemDataSize 500
    // and PreviewSize 20, ConfigBanner starts at 1520.
    for (int k = int(Area::ItemData); k < int(area); ++k) position += areaSize(header, Area(k));
    return position;
}

}  // namespace glimmora

/*
 * Sorts a file extension into one of four item kinds by comparing an upper-cased copy with fixed
 * lists.
 */
#include "package/item_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace glimmora {

ItemKind itemKindOf(std::string_view extension) {
    std::string upper(extension);
    // toupper is undefined for negative values, so each char goes in as unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // The clip formats of old packages, and the ones authors use today.
    static constexpr std::array<std::string_view, 7> kVideo = {".ASF", ".WMV", ".AVI", ".MPEG",
                                                               ".MPG", ".MP4", ".WEBM"};
    // Entries carry their dot: ".mp4" matches, "mp4" falls through to Picture.
    if (std::find(kVideo.begin(), kVideo.end(), upper) != kVideo.end()) return ItemKind::Video;
    if (upper == ".GIF") return ItemKind::Gif;
    if (upper == ".SWF" || upper == ".FLA") return ItemKind::Flash;
    // Unknown and empty extensions land here too.
    return ItemKind::Picture;
}

}  // namespace glimmora

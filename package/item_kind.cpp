#include "package/item_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace glimmora {

ItemKind ItemKindOf(std::string_view extension) {
    std::string upper(extension);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    static constexpr std::array<std::string_view, 5> kVideo = {".ASF", ".WMV", ".AVI", ".MPEG",
                                                               ".MPG"};
    if (std::find(kVideo.begin(), kVideo.end(), upper) != kVideo.end()) return ItemKind::Video;
    if (upper == ".GIF") return ItemKind::Gif;
    if (upper == ".SWF") return ItemKind::Flash;
    return ItemKind::Picture;
}

}  // namespace glimmora

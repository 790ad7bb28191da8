#pragma once
// What an item is, by its extension (compared without regard to case).

#include <string_view>

namespace glimmora {

enum class ItemKind { Picture, Gif, Video, Flash };

ItemKind itemKindOf(std::string_view extension);
inline bool isFlashExtension(std::string_view extension) {
    return itemKindOf(extension) == ItemKind::Flash;
}

}  // namespace glimmora

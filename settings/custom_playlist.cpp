/*
 * Reads the stored playlist without its empty entries, so an index here can differ from the
 * store's item number.
 */
#include "settings/custom_playlist.h"

#include <algorithm>

namespace glimmora {

std::vector<std::string> LoadCustomPlayList(SettingsStore& store, const std::string& saverName) {
    std::vector<std::string> entries = readPlaylist(store, saverName);
    std::erase_if(entries, [](const std::string& entry) { return entry.empty(); });
    return entries;
}

}  // namespace glimmora

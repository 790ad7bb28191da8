/*
 * Builds a saver's two keys, with the playlist nested under the settings key, and looks up single
 * values.
 */
#include "settings/settings_store.h"

namespace glimmora {

std::string settingsKey(const std::string& saverName) {
    return "Software/Glimmora/" + saverName;
}
std::string playlistKey(const std::string& saverName) {
    return settingsKey(saverName) + "/PlayList";
}

std::optional<SettingValue> SettingsStore::value(const std::string& key, const std::string& name) {
    // Fetches the whole key; for several names, call values() once instead.
    const auto all = values(key);
    if (!all) return std::nullopt;
    const auto found = all->find(name);
    if (found == all->end()) return std::nullopt;
    return found->second;
}

}  // namespace glimmora

#include "settings/settings_store.h"

namespace glimmora {

std::string settingsKey(const std::string& saverName) {
    return "Software/Glimmora/" + saverName;
}
std::string playlistKey(const std::string& saverName) {
    return settingsKey(saverName) + "/PlayList";
}

}  // namespace glimmora

#pragma once
// The custom playlist as the playlist editor reads and writes it. The store's
// form (item0, item1, ... up to the first missing index) is readPlaylist's and
// writePlaylist's; the editor differs from a show run only in what it does with
// empty values: it shows no row for them, so the next save drops them and the
// entries after them move up.

#include <string>
#include <vector>

#include "settings/effective_settings.h"

namespace glimmora {

// The editor's list: the stored entries without the empty ones.
std::vector<std::string> LoadCustomPlayList(SettingsStore& store, const std::string& saverName);

// Writes the editor's list (writePlaylist): false when the store cannot be written.
inline bool SaveCustomPlayList(SettingsStore& store, const std::string& saverName,
                               const std::vector<std::string>& entries) {
    return writePlaylist(store, saverName, entries);
}

}  // namespace glimmora

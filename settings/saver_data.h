#pragma once
// Everything a run reads at start: the package, the effective settings and the
// melody list. loadSaver performs the package steps of the start-up read in
// order and fails as one: any error leaves the run with the failure message.

#include <string>
#include <vector>

#include "core/random.h"
#include "package/reader.h"
#include "settings/effective_settings.h"

namespace glimmora {

struct SaverData {
    Package package;
    EffectiveSettings settings;
    // With the custom playlist in use: its files (empty entries play nothing).
    std::vector<std::string> customPlaylist;
    // The number of melodies the run plays: the package's, the playlist's, or 1.
    int32_t melodyCount = 0;
};

struct SaverLoad {
    bool ok = false;
    std::string error;
    // The caption of the failure message: "Screen Saver" until the saver's name is known.
    std::string title = "Screen Saver";
};

// mode Configuration reads no table and sets up no melody list. A presentation
// ends on ESC only, whatever the package and the user said.
SaverLoad loadSaver(const std::string& path, ReadMode mode, bool presentation, SettingsStore& store,
                    Random& random, SaverData& data);

}  // namespace glimmora

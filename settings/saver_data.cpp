/*
 * Builds the start-up state of a run in layers: package defaults, then stored settings, then the
 * melody list, then the presentation's exit rules. The order matters, since each layer reads or
 * overrides the one before. On failure it returns early with ok still false, and data may be
 * partly filled.
 */
#include "settings/saver_data.h"

namespace glimmora {

SaverLoad loadSaver(const std::string& path, ReadMode mode, bool presentation, SettingsStore& store,
                    Random& random, SaverData& data) {
    SaverLoad load;
    data = SaverData{};
    // Header and texts first: the saver's name is the caption of any later failure.
    ReadResult read = readPackage(path, ReadMode::Configuration, data.package);
    if (!read.ok) {
        load.error = read.error;
        return load;
    }
    const std::string& saverName = data.package.texts.SaverName();
    load.title = saverName;

    data.settings = settingsFromPackage(data.package.header, data.package.texts);
    if (!overlayStoredSettings(store, saverName, data.settings, &load.error)) return load;

    if (mode == ReadMode::Full) {
        read = readPackage(path, ReadMode::Full, data.package);
        if (!read.ok) {
            load.error = read.error;
            return load;
        }
        data.melodyCount = data.package.header.MelodyCount;
        if (data.settings.UseCustomPlaylist) {
            data.customPlaylist = readPlaylist(store, saverName);
            data.melodyCount = int32_t(data.customPlaylist.size());
            // Keeps the package's melody list as long as the playlist, so both match melodyCount.
            data.package.melodies.resize(data.customPlaylist.size());
        }
        // The chosen melody is copied to slot 0 and the count cut to 1: of 3 melodies with a draw
        // of 2, entry 2 overwrites entry 0. With one melody or none, no random number is drawn.
        if (data.settings.PlayOneRandom && data.melodyCount > 1) {
            const int32_t r = random.next(data.melodyCount);
            if (data.settings.UseCustomPlaylist)
                data.customPlaylist[0] = data.customPlaylist[size_t(r)];
            else
                data.package.melodies[0] = data.package.melodies[size_t(r)];
            data.melodyCount = 1;
        }
    } else {
        data.melodyCount = data.package.header.MelodyCount;
    }
    // Runs last so that no stored value can undo it.
    if (presentation) forcePresentationExitSettings(data.settings);
    load.ok = true;
    return load;
}

}  // namespace glimmora

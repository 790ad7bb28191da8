// Fuzzes the settings file: any bytes as a saver's file must give the stored
// values or none, never a crash. What a run reads from it and writes back is
// read again unchanged, through a fresh file and through the same file, whose
// other sections the write keeps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_files.h"
#include "settings/effective_settings.h"
#include "settings/file_settings_store.h"

using namespace glimmora;

namespace {

constexpr const char* kSaver = "Demo";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string config = fuzz::scratchFolder() + "/settings";
    const std::string fresh = fuzz::scratchFolder() + "/fresh";
    std::filesystem::remove_all(fresh);
    FileSettingsStore store(config);
    std::filesystem::create_directories(store.folder());
    const std::string file = store.fileForKey("Software/Glimmora/" + std::string(kSaver));
    if (!fuzz::writeInputFile(file, data, size)) return 0;

    EffectiveSettings settings;
    if (!overlayStoredSettings(store, kSaver, settings)) return 0;
    const std::vector<std::string> playlist = readPlaylist(store, kSaver);

    // Into a fresh store and back.
    FileSettingsStore other(fresh);
    if (!writeSettings(other, kSaver, settings) || !writePlaylist(other, kSaver, playlist))
        std::abort();
    EffectiveSettings again;
    if (!overlayStoredSettings(other, kSaver, again) || !(again == settings) ||
        readPlaylist(other, kSaver) != playlist)
        std::abort();

    // Into the file it came from, beside whatever else it holds.
    if (!writeSettings(store, kSaver, settings)) std::abort();
    EffectiveSettings reread;
    if (!overlayStoredSettings(store, kSaver, reread) || !(reread == settings) ||
        readPlaylist(store, kSaver) != playlist)
        std::abort();
    return 0;
}

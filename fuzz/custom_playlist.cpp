// Fuzzes the custom playlist as the playlist editor reads it from the
// settings file: any bytes must give a list without empty entries, never a
// crash, and the list saved must load again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_files.h"
#include "settings/custom_playlist.h"
#include "settings/file_settings_store.h"

using namespace glimmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr const char* kSaver = "Demo";
    FileSettingsStore store(fuzz::scratchFolder() + "/playlist");
    std::filesystem::create_directories(store.folder());
    const std::string file = store.fileForKey("Software/Glimmora/" + std::string(kSaver));
    if (!fuzz::writeInputFile(file, data, size)) return 0;

    const std::vector<std::string> entries = LoadCustomPlayList(store, kSaver);
    for (const std::string& entry : entries)
        if (entry.empty()) std::abort();
    if (!SaveCustomPlayList(store, kSaver, entries)) std::abort();
    if (LoadCustomPlayList(store, kSaver) != entries) std::abort();
    return 0;
}

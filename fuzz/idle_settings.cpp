// Fuzzes the idle watcher's settings file (Glimmora/idle.conf under
// $XDG_CONFIG_HOME, which the target points at its scratch folder): any bytes
// must give the settings or nothing, never a crash, and settings given have a
// saver file and a delay the command line would take (1 s to a day).

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_files.h"
#include "tools/idle/command_line.h"
#include "tools/idle/enabled_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        setenv("XDG_CONFIG_HOME", glimmora::fuzz::scratchFolder().c_str(), 1);
        const std::string path = glimmora::idle::settingsFilePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }();
    if (!glimmora::fuzz::writeInputFile(file, data, size)) return 0;
    const auto settings = glimmora::idle::readEnabledSettings();
    if (settings && (settings->saverFile.empty() || settings->after.count() <= 0 ||
                     settings->after > glimmora::idle::kLongestDelay))
        std::abort();
    return 0;
}

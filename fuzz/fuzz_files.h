#pragma once
// Helpers of the fuzz targets whose parser reads a file: a scratch folder made
// once per process, and writing the input into a file there.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace glimmora::fuzz {

// A folder of this process, made at the first call and removed at exit: in
// /dev/shm where there is one, since the settings store syncs each file it
// writes to disk, which would otherwise take most of a run's time.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        char memory[] = "/dev/shm/glimmora-fuzz-XXXXXX";
        char disk[] = "/tmp/glimmora-fuzz-XXXXXX";
        const char* made = mkdtemp(memory);
        if (!made) made = mkdtemp(disk);
        return std::string(made ? made : "");
    }();
    static const bool removedAtExit = [] {
        if (!folder.empty())
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

// Replaces the file at path with the bytes; false when it cannot be written.
inline bool writeInputFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return bool(out.flush());
}

}  // namespace glimmora::fuzz

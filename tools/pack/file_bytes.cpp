/*
 * Moves whole files, or just their start, between disk and byte vectors, and reports failure
 * through the return value alone.
 */
#include "tools/pack/file_bytes.h"

#include <fstream>

namespace glimmora::pack {

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    // One read of the known size: a camera picture is tens of megabytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0);
    bytes.resize(size_t(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    // Cut to what actually arrived, so a file that shrank after its size was taken fails the
    // comparison below.
    bytes.resize(size_t(in.gcount()));
    return !in.bad() && std::streamoff(bytes.size()) == size;
}

bool readFileHead(const std::string& path, size_t size, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(size);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    bytes.resize(size_t(in.gcount()));
    // A file shorter than size sets the end and fail flags but not the bad flag, so it still
    // counts as success.
    return !in.bad();
}

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer; a disk that fills up only then still shows in the state returned
    // below.
    out.close();
    return bool(out);
}

}  // namespace glimmora::pack

#pragma once
// Writing small packages for tests: a stand-in "player" prefix plus the package.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "package/writer.h"
#include "tests/support/temp_dir.h"

namespace glimmora::test {

inline std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    for (size_t i = 0; i < size; ++i) bytes.push_back(uint8_t(seed + i * 7 + (i >> 8)));
    return bytes;
}

inline Payload payload(std::vector<uint8_t> bytes, bool compress) {
    Payload p;
    p.bytes = std::move(bytes);
    p.compress = compress;
    return p;
}

// Writes prefix bytes and then the package to path; returns the header written.
inline WriteResult writePackageFile(const std::string& path, const PackageContent& content,
                                    size_t prefixSize = 100) {
    writeBytes(path, pattern(prefixSize, 0x5A));
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    WriteResult result = writePackage(fd, content);
    close(fd);
    return result;
}

}  // namespace glimmora::test

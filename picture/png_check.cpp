/*
 * Walks the chunks by their length fields alone, neither verifying CRCs nor decoding pixels, and
 * accepts the file at its first IEND.
 */
#include "picture/png_check.h"

#include <cstring>

namespace glimmora {

bool pngChunksFitInFile(std::span<const uint8_t> data) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < sizeof kSignature || std::memcmp(data.data(), kSignature, 8) != 0)
        return false;
    size_t position = sizeof kSignature;
    // Each chunk: 4-byte big-endian length, 4-byte type, data, 4-byte CRC.
    while (data.size() - position >= 12) {
        const uint8_t* chunk = data.data() + position;
        const uint64_t length = uint64_t(chunk[0]) << 24 | uint64_t(chunk[1]) << 16 |
                                uint64_t(chunk[2]) << 8 | uint64_t(chunk[3]);
        // At least 12 bytes remain here, so the subtraction cannot wrap: with 20 left, a length of
        // 8 fits and 9 fails.
        if (length > data.size() - position - 12) return false;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) return true;
        position += 12 + size_t(length);
    }
    return false;
}

}  // namespace glimmora

/*
 * Saves a picture by building the 54 header bytes in memory, then writing one converted row at a
 * time to a ".part" file that takes the final name at the end. Write errors are gathered in one
 * flag, so the file is closed on success and failure alike before it is renamed or removed. The
 * helpers append integers low byte first, as the format requires, whatever the byte order of the
 * machine.
 */
#include "picture/bmp_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/pixel.h"

namespace glimmora {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Adding 127 before the division rounds to the nearest value: channel 200 at alpha 128 gives
// (25600 + 127) / 255 = 100.
uint8_t overBlack(uint32_t channel, uint32_t alpha) {
    return uint8_t((channel * alpha + 127) / 255);
}

// Reads errno, so it must be called before anything else can change it.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool writeBmpFile(const std::string& path, const Bitmap32& picture, std::string* error) {
    const uint32_t width = uint32_t(picture.width()), height = uint32_t(picture.height());
    // Rows fill whole 32-bit words: 5 pixels take 15 bytes, and (15 + 3) & ~3 = 16.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint64_t imageBytes = uint64_t(rowBytes) * height;
    // Keeps the size of the whole file, headers included, within a signed 32-bit number.
    if (picture.isEmpty() || imageBytes > 0x7FFFFFFFu - kFileHeaderSize - kInfoHeaderSize) {
        if (error) *error = "The picture cannot be saved as a BMP file";
        return false;
    }
    std::vector<uint8_t> header;
    header.reserve(kFileHeaderSize + kInfoHeaderSize);
    header.push_back('B');
    header.push_back('M');
    put32(header, uint32_t(kFileHeaderSize + kInfoHeaderSize + imageBytes));
    put32(header, 0);
    put32(header, kFileHeaderSize + kInfoHeaderSize);
    put32(header, kInfoHeaderSize);
    put32(header, width);
    put32(header, height);  // positive: bottom-up rows
    put16(header, 1);       // planes
    put16(header, 24);
    put32(header, 0);  // BI_RGB
    put32(header, uint32_t(imageBytes));
    put32(header, 2835);  // 72 dots per inch
    put32(header, 2835);
    put32(header, 0);
    put32(header, 0);

    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return fail(error, "Cannot write " + path);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    // One buffer serves all rows; its padding bytes stay 0 because the loop writes only the first
    // width * 3.
    std::vector<uint8_t> row(rowBytes, 0);
    for (int y = int(height) - 1; ok && y >= 0; --y) {
        const Pixel* source = picture.row(y);
        for (uint32_t x = 0; x < width; ++x) {
            const Pixel p = source[x];
            const uint32_t alpha = alphaOf(p);
            row[x * 3] = overBlack(blueOf(p), alpha);
            row[x * 3 + 1] = overBlack(greenOf(p), alpha);
            row[x * 3 + 2] = overBlack(redOf(p), alpha);
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // fclose comes first in the expression so that it runs even after a failed write. It also
    // flushes the last buffered bytes, so a full disk may show only here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(partial.c_str(), path.c_str()) != 0) {
        // remove may change errno, and the message must give the reason of the first failure.
        const int saved = errno;
        std::remove(partial.c_str());
        errno = saved;
        return fail(error, "Cannot write " + path);
    }
    return true;
}

}  // namespace glimmora

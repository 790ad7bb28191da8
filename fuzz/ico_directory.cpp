// Fuzzes the ICO directory reader that picks the image of an icon to decode:
// any bytes must give an index of an entry the directory holds (or 0), never a
// read past the end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture/ico_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int index = glimmora::bestIcoImage(std::span(data, size));
    // The entry chosen lies inside the bytes: 6-byte header, 16 bytes an entry.
    if (index < 0 || (index > 0 && 6 + 16 * (size_t(index) + 1) > size)) std::abort();
    return 0;
}

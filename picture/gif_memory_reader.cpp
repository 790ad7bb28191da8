/*
 * Feeds giflib from a span in memory: each call copies the next bytes and advances the position,
 * and a count below wanted signals the end.
 */
#include "picture/gif_memory_reader.h"

#include <algorithm>
#include <cstring>

namespace glimmora {

int readGifFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* reader = static_cast<GifMemoryReader*>(gif->UserData);
    const size_t count =
        std::min(size_t(std::max(wanted, 0)), reader->data.size() - reader->position);
    if (count > 0) std::memcpy(buffer, reader->data.data() + reader->position, count);
    reader->position += count;
    return int(count);
}

}  // namespace glimmora

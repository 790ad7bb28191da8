#pragma once
// Reading a GIF held in memory with giflib: shared by the still-picture
// decoder and the animation.

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace glimmora {

// GIFs are screen-sized at most; a logical screen beyond 8192 x 8192 is a
// damaged header (the whole canvas is filled before the frame is read).
inline constexpr int64_t kMaxGifPixels = int64_t(1) << 26;

struct GifMemoryReader {
    std::span<const uint8_t> data;
    size_t position = 0;
};

// giflib's input function over the GifMemoryReader given to DGifOpen as its
// user data.
int readGifFromMemory(GifFileType* gif, GifByteType* buffer, int wanted);

}  // namespace glimmora

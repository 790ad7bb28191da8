// Fuzzes the frame reader of animated GIFs: any input must be read through
// or fail with DecodeError, never crash, leak or read out of bounds, and the
// canvas it composes on stays within its bound whatever the header claims.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "picture/gif_frame_reader.h"
#include "picture/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glimmora;
    try {
        GifFrameReader reader(std::make_unique<GifMemorySource>(std::span(data, size)), 0);
        // Through the frames and on into the second pass, as a looping animation goes.
        const int frames = std::min(reader.frameCount() + 2, 64);
        for (int i = 0; i < frames; ++i) reader.next();
    } catch (const DecodeError&) {
    }
    return 0;
}

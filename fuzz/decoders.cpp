// Fuzzes the engine's own picture decoders (JPEG through libjpeg, GIF through
// giflib): any input must decode or fail with DecodeError, never crash, leak or
// read out of bounds. The first byte chooses the decoder and the decode hint.

#include <cstddef>
#include <cstdint>

#include "picture/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glimmora;
    static const PictureDecoderRegistry registry = [] {
        PictureDecoderRegistry r;
        registerEngineDecoders(r);
        return r;
    }();
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    const char* extension = (selector & 1) ? "gif" : "jpg";
    // No hint, a fitted hint or a stretched one: the JPEG scaling paths.
    DecodeHint hint;
    if (selector & 2) hint = {64 + (selector >> 3), 48, (selector & 4) != 0};
    DecodedPicture picture;
    try {
        registry.decode(extension, {data + 1, size - 1}, hint, picture);
    } catch (const DecodeError&) {
    }
    return 0;
}

// Fuzzes the engine's BMP decoder: any input must decode or fail with
// DecodeError, never crash, leak or read out of bounds. The input is the file.

#include <cstddef>
#include <cstdint>

#include "picture/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glimmora;
    static const PictureDecoderRegistry registry = [] {
        PictureDecoderRegistry r;
        r.add("bmp", std::make_shared<BmpDecoder>());
        return r;
    }();
    DecodedPicture picture;
    try {
        registry.decode("bmp", {data, size}, {}, picture);
    } catch (const DecodeError&) {
    }
    return 0;
}

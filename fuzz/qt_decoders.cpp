// Fuzzes the picture decoders the platform registers (PNG, ICO, TIFF): any input
// must decode or fail with DecodeError, never crash. The first byte chooses the
// extension.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/qt_picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace glimmora;
    static const PictureDecoderRegistry registry = [] {
        PictureDecoderRegistry r;
        registerQtPictureDecoders(r);
        return r;
    }();
    static constexpr const char* kExtensions[] = {"png", "ico", "tif", "fax"};
    if (size < 1) return 0;
    const char* extension = kExtensions[data[0] % std::size(kExtensions)];
    DecodedPicture picture;
    try {
        registry.decode(extension, {data + 1, size - 1}, {}, picture);
    } catch (const DecodeError&) {
    }
    return 0;
}

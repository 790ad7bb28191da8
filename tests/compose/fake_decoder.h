#pragma once
// A picture format for tests that need files without a real decoder: "TST1",
// width and height as one byte each, then width x height pixels as 32-bit
// little-endian values.

#include <cstring>
#include <memory>

#include "picture/picture_decoder.h"

namespace glimmora::test {

inline std::vector<uint8_t> encodeTestPicture(const Bitmap32& picture) {
    std::vector<uint8_t> bytes = {
        'T', 'S', 'T', '1', uint8_t(picture.width()), uint8_t(picture.height())};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(picture.pixel(x, y) >> (8 * k)));
    return bytes;
}

class TestPictureDecoder final : public PictureDecoder {
  public:
    void decode(std::span<const uint8_t> data, const DecodeHint&,
                DecodedPicture& out) const override {
        if (data.size() < 6 || std::memcmp(data.data(), "TST1", 4) != 0)
            throw DecodeError("not a test picture");
        const int w = data[4], h = data[5];
        if (w == 0 || h == 0 || data.size() != 6 + size_t(w) * size_t(h) * 4)
            throw DecodeError("damaged test picture");
        out.bitmap.setSize(w, h);
        for (int i = 0; i < w * h; ++i) {
            Pixel p = 0;
            for (int k = 0; k < 4; ++k) p |= Pixel(data[6 + size_t(i) * 4 + size_t(k)]) << (8 * k);
            out.bitmap.bits()[i] = p;
        }
        out.naturalWidth = w;
        out.naturalHeight = h;
    }
};

// A registry that decodes test pictures under every extension the tests use.
inline PictureDecoderRegistry testDecoders() {
    PictureDecoderRegistry registry;
    auto decoder = std::make_shared<TestPictureDecoder>();
    for (const char* ext : {"tst", "bmp", "png", "gif"}) registry.add(ext, decoder);
    return registry;
}

}  // namespace glimmora::test

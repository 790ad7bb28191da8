#pragma once
// Picture decoders: one per file format, chosen by the file's extension. The
// engine registers its own (JPEG through libjpeg, GIF through giflib, BMP); the
// platform registers the formats it decodes (PNG, TIFF, ICO) at start.
// Every failure, whatever the format, is a DecodeError: an extension without a
// decoder, a damaged or truncated file, a zero-sized picture, lack of memory.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/bitmap32.h"

namespace glimmora {

class DecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A decode given up because its result is no longer wanted (the item was left
// or the run ends); not a fault of the file.
class DecodeCancelled : public DecodeError {
  public:
    DecodeCancelled() : DecodeError("decode cancelled") {}
};

// How large the picture will be drawn, so that a decoder that can decode at a
// reduced size (JPEG's DCT scaling) does not decode more than is needed. A decoder
// never decodes smaller than the size it will be drawn at.
struct DecodeHint {
    // The box the picture will be drawn into; 0 (either) = no hint, decode at the
    // natural size.
    int width = 0;
    int height = 0;
    // true: the picture is fitted into the box keeping its aspect ratio (it may
    // end up smaller than the box in one dimension); false: it is stretched to
    // at most width x height.
    bool fitted = false;

    bool isNone() const { return width <= 0 || height <= 0; }
};

struct DecodedPicture {
    // The decoded pixels, straight (not premultiplied) ARGB; alpha 255 wherever
    // the format has no transparency. May be smaller than the natural size when
    // a hint allowed a reduced decode; it then has the natural aspect ratio up to
    // rounding. The caller may hand in a bitmap whose buffer is reused.
    Bitmap32 bitmap;
    // The picture's own size, before any reduction: fitting and sizing modes work
    // on this size.
    int naturalWidth = 0;
    int naturalHeight = 0;
    // GIF: the transparent colour index of the first frame (-1 = none) and that
    // palette entry as an opaque pixel; pixels of that index carry that colour.
    int transparentIndex = -1;
    Pixel transparentPixel = 0;
    // True when every pixel's alpha is known to be 255 (a format without
    // transparency): callers may skip their passes that make pixels opaque.
    bool opaque = false;
};

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Decodes a whole file held in memory into out (out.bitmap's buffer is reused
    // when large enough). Throws DecodeError; out is unspecified after an error.
    virtual void decode(std::span<const uint8_t> data, const DecodeHint& hint,
                        DecodedPicture& out) const = 0;
    // Decodes the file at path reading only what it needs, for a format whose
    // files can be much larger than their picture (an animated GIF: the first
    // frame of a file of many frames). False: this decoder takes the whole
    // file in memory (decode above).
    virtual bool decodeFile(const std::string& /*path*/, const DecodeHint& /*hint*/,
                            DecodedPicture& /*out*/) const {
        return false;
    }
};

// Extension -> decoder. Extensions are matched without regard to case, with or
// without the leading dot ("JPG", ".jpg" and "jpg" are the same key).
class PictureDecoderRegistry {
  public:
    void add(std::string_view extension, std::shared_ptr<const PictureDecoder> decoder);
    // nullptr when no decoder is registered for the extension.
    const PictureDecoder* find(std::string_view extension) const;

    // Decodes data by the decoder of extension. Throws DecodeError.
    void decode(std::string_view extension, std::span<const uint8_t> data, const DecodeHint& hint,
                DecodedPicture& out) const;
    // Reads the file at path and decodes it by the file name's extension.
    // Throws DecodeError (also when the file cannot be read).
    void decodeFile(const std::string& path, const DecodeHint& hint, DecodedPicture& out) const;

  private:
    std::map<std::string, std::shared_ptr<const PictureDecoder>, std::less<>> decoders_;
};

// Registers the engine's own decoders: "jpg", "jpeg", "jpe", "jfif", "gif", and
// "bmp", "dib", "rle".
void registerEngineDecoders(PictureDecoderRegistry& registry);

// The hint for a sizing mode (0..5 and the values outside) on a screen of
// screenWidth x screenHeight: fitted modes get a fitted hint, mode 1 the whole
// screen, the natural-size modes 2 and 3 none.
DecodeHint decodeHintForMode(int mode, int screenWidth, int screenHeight);

}  // namespace glimmora

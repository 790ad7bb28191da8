#pragma once
// Limits every decoder applies before it allocates: a damaged header can claim a
// picture of 65535 x 65535 pixels (16 GiB as 32-bit pixels) in a file of a few
// bytes. Real photos, panoramas included, stay far below.

#include <cstddef>
#include <cstdint>

namespace glimmora {

// The most pixels a decoded picture may have (1 GiB of 32-bit pixels).
inline constexpr int64_t kMaxDecodedPixels = int64_t(1) << 28;

// No picture format packs more than this many pixels into one byte of its file
// (deflate and LZW stay near 8000 for 1-bit pictures, a blank fax page near
// 50000): a header that claims more describes pixels the file does not hold.
inline constexpr int64_t kMaxPixelsPerByte = 65536;

// The one rule every decoder applies to the size a header claims: both sides
// positive, at most kMaxDecodedPixels, and no more pixels than the file's bytes
// can describe.
constexpr bool plausiblePictureSize(int64_t width, int64_t height, size_t fileBytes) {
    if (width <= 0 || height <= 0 || width > kMaxDecodedPixels || height > kMaxDecodedPixels)
        return false;
    const int64_t pixels = width * height;
    return pixels <= kMaxDecodedPixels && pixels <= int64_t(fileBytes) * kMaxPixelsPerByte;
}

// The most memory a decoder library may use for its own work buffers.
inline constexpr long kMaxDecoderWorkMemory = 512L << 20;

}  // namespace glimmora

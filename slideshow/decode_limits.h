#pragma once
// Limits every decoder applies before it allocates: a damaged header can claim a
// picture of 65535 x 65535 pixels (16 GiB as 32-bit pixels) in a file of a few
// bytes. Real photos, panoramas included, stay far below.

#include <cstdint>

namespace glimmora {

// The most pixels a decoded picture may have (1 GiB of 32-bit pixels).
inline constexpr int64_t kMaxDecodedPixels = int64_t(1) << 28;

// The most memory a decoder library may use for its own work buffers.
inline constexpr long kMaxDecoderWorkMemory = 512L << 20;

}  // namespace glimmora

#pragma once
// The item's picture flags, applied to its decoded picture in this order:
// 1 mirror left-right, 2 turn upside down, 4 grayscale.

#include <cstdint>

#include "core/bitmap32.h"

namespace glimmora {

inline constexpr uint32_t kPictureFlagMirror = 1;
inline constexpr uint32_t kPictureFlagFlip = 2;
inline constexpr uint32_t kPictureFlagGrayscale = 4;

void ApplyPictureFlags(Bitmap32& bitmap, uint32_t flags);

// Every pixel becomes gray g = Round(0.3 B + 0.6 G + 0.1 R) (halves to even),
// alpha kept. The weight 0.3 goes to blue and 0.1 to red.
void ToGrayscale(Bitmap32& bitmap);

}  // namespace glimmora

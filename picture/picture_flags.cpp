/*
 * Changes the bitmap in place: mirroring and flipping move whole pixels, while gray levels come
 * from a table built at compile time, so the pixel loop needs no division or rounding.
 */
#include "picture/picture_flags.h"

#include <algorithm>
#include <array>

namespace glimmora {

namespace {

// Gray level by s = 3 B + 6 G + R: Round(s / 10) with halves to even, exactly.
constexpr std::array<uint8_t, 3 * 255 + 6 * 255 + 255 + 1> makeGrayTable() {
    std::array<uint8_t, 3 * 255 + 6 * 255 + 255 + 1> table{};
    for (int s = 0; s < int(table.size()); ++s) {
        int g = s / 10;
        const int remainder = s % 10;
        // A half moves only an odd level up: s = 25 stays at 2, s = 35 becomes 4.
        if (remainder > 5 || (remainder == 5 && (g & 1))) ++g;
        table[size_t(s)] = uint8_t(g);
    }
    return table;
}
constexpr auto kGray = makeGrayTable();

}  // namespace

void ToGrayscale(Bitmap32& bitmap) {
    Pixel* p = bitmap.bits();
    const size_t n = bitmap.pixelCount();
    for (size_t i = 0; i < n; ++i) {
        const Pixel c = p[i];
        const uint32_t g = kGray[3 * blueOf(c) + 6 * greenOf(c) + redOf(c)];
        p[i] = (c & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
}

void ApplyPictureFlags(Bitmap32& bitmap, uint32_t flags) {
    if (flags & kPictureFlagMirror)
        for (int y = 0; y < bitmap.height(); ++y)
            std::reverse(bitmap.row(y), bitmap.row(y) + bitmap.width());
    // Half the height is enough because each swap settles two rows; an odd height leaves its
    // middle row in place.
    if (flags & kPictureFlagFlip)
        for (int y = 0; y < bitmap.height() / 2; ++y)
            std::swap_ranges(bitmap.row(y), bitmap.row(y) + bitmap.width(),
                             bitmap.row(bitmap.height() - 1 - y));
    if (flags & kPictureFlagGrayscale) ToGrayscale(bitmap);
}

}  // namespace glimmora

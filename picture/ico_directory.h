#pragma once
// The directory of an ICO file: a 6-byte header (0, type 1, image count) and one
// 16-byte entry per image (width and height, 0 meaning 256, colour count,
// planes, bits per pixel, payload size and offset). The payload is a PNG or a
// headerless BMP whose own header tells the real size and depth more reliably
// than the entry, which writers often leave at 0.

#include <cstdint>
#include <span>

namespace glimmora {

// The index of the image to show: the one with the most pixels and, among equal
// sizes, the most bits per pixel (the first of equal ones). 0 when the directory
// cannot be read, so the decoder reports the damage itself.
int bestIcoImage(std::span<const uint8_t> data);

}  // namespace glimmora

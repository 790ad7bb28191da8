#pragma once
// The blends of the fade effects, one row at a time. These run over the whole
// screen on every step of a crossfade, so they are written for speed: two
// colour channels side by side in one 32-bit word, loops the compiler turns
// into vector code (AVX2 and AVX-512 versions are chosen at load time where the
// processor has them). Every blend rounds to the nearest level (exact division by 255), so a
// blend of a colour with itself gives that colour back.

#include <cstddef>
#include <cstdint>

#include "core/pixel.h"

namespace glimmora {

// out colour = over·a/255 + under·(255 − a)/255 per channel, with out keeping
// under's alpha. a is 0..255. out may be the same memory as under or over.
void blendRowKeepAlpha(Pixel* out, const Pixel* under, const Pixel* over, size_t count, uint32_t a);

// The same with one opacity per pixel: alpha[i] (0..255) for pixel i.
void blendRowRamp(Pixel* out, const Pixel* under, const Pixel* over, const uint8_t* alpha,
                  size_t count);

// src over black at opacity a/255: out colour = src·a/255, out alpha opaque.
void fadeFromBlackRow(Pixel* out, const Pixel* src, size_t count, uint32_t a);

// Sets the alpha of every pixel to 255, keeping the colours.
void makeOpaqueRow(Pixel* row, size_t count);

}  // namespace glimmora

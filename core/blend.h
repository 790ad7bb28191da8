#pragma once
// Blending pictures. Colours are straight (not premultiplied) 8-bit channels and
// every blend rounds to the nearest value, so blending a colour with itself gives
// that colour back and opaque stays opaque.
//
// The row functions are the hot paths: transitions call them for whole frames on
// every step, on row ranges so that work can be split.

#include <cstddef>
#include <cstdint>

#include "core/bitmap32.h"

namespace glimmora {

// Master alpha, all four channels: out = over * alpha + under * (1 - alpha) with
// alpha = masterAlpha / 255 (0..255; larger values count as 255). out may be the
// same memory as under or over (in-place blending).
void blendMasterAlphaRow(Pixel* out, const Pixel* under, const Pixel* over, size_t count,
                         uint32_t masterAlpha);

// The same over rows [firstRow, endRow) of three bitmaps of the same size (rows
// outside any of them are skipped). out may be under or over.
void blendMasterAlpha(Bitmap32& out, const Bitmap32& under, const Bitmap32& over,
                      uint32_t masterAlpha, int firstRow, int endRow);

// Per-pixel alpha: dst colour = src colour * a + dst colour * (1 - a) with a = src
// alpha / 255; dst keeps its own alpha (the target of a composition stays opaque).
void blendPerPixelAlphaRow(Pixel* dst, const Pixel* src, size_t count);

// src blended with its per-pixel alpha onto dst at (x, y), clipped.
void blendPerPixelAlpha(Bitmap32& dst, int x, int y, const Bitmap32& src);

}  // namespace glimmora

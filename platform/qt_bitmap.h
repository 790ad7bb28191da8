#pragma once
// Bitmap32 <-> QImage. A Bitmap32 pixel is a 0xAARRGGBB word, which is Qt's
// ARGB32 layout, so a view shares the pixels and a copy is a row-by-row memcpy.

#include <QImage>

#include "core/bitmap32.h"

namespace glimmora {

// A QImage over the bitmap's own pixels, valid while the bitmap keeps its size.
// RGB32 shows the pixels as opaque whatever their alpha.
QImage imageView(const Bitmap32& bitmap, QImage::Format format = QImage::Format_ARGB32);
QImage imageView(Bitmap32& bitmap, QImage::Format format = QImage::Format_ARGB32);

// A QImage of its own with the bitmap's pixels.
QImage toQImage(const Bitmap32& bitmap);

// Resizes `into` to the image and copies its pixels, converted to straight ARGB32.
void copyToBitmap(const QImage& image, Bitmap32& into);
Bitmap32 toBitmap32(const QImage& image);

}  // namespace glimmora

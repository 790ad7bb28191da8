#pragma once
// Saving a Bitmap32 as a BMP file: 24 bits per pixel, bottom-up rows, a
// BITMAPINFOHEADER, which every picture viewer and desktop reads. Pixels that
// are not opaque are drawn over black first, as drawing the picture onto a
// fresh bitmap would.

#include <string>

#include "core/bitmap32.h"

namespace glimmora {

// Writes the file through a temporary file beside it, renamed over path when
// complete, so a reader never sees half a picture. False, with a reason in
// error, when the file cannot be written (path is then unchanged).
bool writeBmpFile(const std::string& path, const Bitmap32& picture, std::string* error = nullptr);

}  // namespace glimmora

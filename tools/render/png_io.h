#pragma once
// Pictures out of glimmora-render as PNG files.

#include <string>

#include "core/bitmap32.h"

namespace glimmora::render {

// Writes bitmap as a PNG file; false (with a message on stderr) when it cannot.
bool savePng(const Bitmap32& bitmap, const std::string& path);

}  // namespace glimmora::render

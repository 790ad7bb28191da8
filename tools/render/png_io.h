#pragma once
// Pictures out of glimmora-render as PNG files, and the small argument parsers
// the commands share.

#include <optional>
#include <string>

#include "core/bitmap32.h"

namespace glimmora::render {

// Writes bitmap as a PNG file; false (with a message on stderr) when it cannot.
bool savePng(const Bitmap32& bitmap, const std::string& path);

// "WxH" with both sides positive and at most 16384; false (width and height
// untouched) otherwise.
bool parseSize(const std::string& text, int& width, int& height);
// A decimal or 0x-hexadecimal integer that fits in 32 bits (signed or unsigned).
std::optional<uint32_t> parseNumber(const std::string& text);

}  // namespace glimmora::render

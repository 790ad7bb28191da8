#pragma once
// Turning a JPEG upright by its EXIF orientation without decoding it: TurboJPEG's
// lossless transforms move the blocks of DCT coefficients, so the picture loses
// nothing. The other markers are copied, and the copied orientation tag is set
// to 1 so that viewers do not turn the picture a second time.
//
// A block can only move whole. When the transform would move a partial block at
// the right or bottom edge (the picture's size is not a multiple of the MCU size
// in that direction) into the picture, those edge pixels are dropped instead: a
// few rows or columns are lost, never the quality of the rest.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::pack {

enum class UprightOutcome {
    AsStored,  // no orientation tag, or orientation 1: nothing to do
    Turned,    // every pixel kept
    Trimmed,   // turned after dropping the partial blocks at an edge
    Failed,    // not a JPEG TurboJPEG can transform (the error says why)
};

struct UprightJpeg {
    UprightOutcome outcome = UprightOutcome::AsStored;
    int orientation = 1;         // what the source asked for
    std::vector<uint8_t> bytes;  // the upright JPEG when turned or trimmed
    int width = 0, height = 0;   // of the upright JPEG
    int storedWidth = 0, storedHeight = 0;
    std::string error;
};

UprightJpeg turnUpright(std::span<const uint8_t> jpeg);

// How a picture with this orientation is turned upright, in words.
std::string_view orientationTurn(int orientation);

}  // namespace glimmora::pack

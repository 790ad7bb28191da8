#pragma once
// Colours as the package stores them: 32-bit values with red in the lowest byte,
// then green and blue. A value with the top bit set names a system colour by the
// index in its lowest byte; kNoColour means "no colour".

#include <cstdint>

#include "core/pixel.h"

namespace glimmora {

using PackageColour = uint32_t;

inline constexpr PackageColour kNoColour = 0x1FFFFFFF;

constexpr bool isSystemColour(PackageColour colour) {
    return (colour & 0x80000000u) != 0;
}

// The fixed colour of a system colour index (the classic desktop scheme: window
// background, button face, highlight, ...); black for an index without a colour.
PackageColour systemColour(uint32_t index);

// The red, green and blue of colour (a system colour resolved first) as a pixel
// with the given alpha. kNoColour has no colour of its own; its bytes read as
// white, which is what it converts to.
Pixel colourToPixel(PackageColour colour, uint32_t alpha = 255);

}  // namespace glimmora

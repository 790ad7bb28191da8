/*
 * Divides a device-pixel width by its scale.
 */
#include "slideshow/show_output.h"

#include <algorithm>
#include <cmath>

namespace glimmora {

int ShowOutput::logicalWidth() const {
    // A zero, negative or NaN scale counts as 1.
    if (!(scale > 0) || scale == 1.0) return width;
    return std::max(1, int(std::lround(width / scale)));
}

}  // namespace glimmora

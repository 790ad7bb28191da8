#include "compose/destination_rect.h"

#include <cstdlib>

namespace glimmora {

namespace {

// Mode 0: the picture's aspect scaled to the screen, each half of the free size
// rounded down on its own.
Rect scaleToFit(int sw, int sh, int pw, int ph) {
    if (pw <= 0 || ph <= 0) return {0, 0, sw, sh};
    // SW/PW > SH/PH, compared exactly.
    if (int64_t(sw) * ph > int64_t(sh) * pw) {
        const int w = int(int64_t(pw) * sh / ph);
        return {sw / 2 - w / 2, 0, sw / 2 + w / 2, sh};
    }
    const int h = int(int64_t(ph) * sw / pw);
    return {0, sh / 2 - h / 2, sw, sh / 2 + h / 2};
}

Rect centred(int sw, int sh, int pw, int ph) {
    const int x = (sw - pw) / 2;
    const int y = (sh - ph) / 2;
    return {x, y, x + pw, y + ph};
}

// A picture at its own size at a random place; one larger than the screen gets an
// offset between -(overhang - 1) and 0.
Rect randomlyPlaced(int sw, int sh, int pw, int ph, Random& random) {
    const int dx = sw - pw;
    const int dy = sh - ph;
    int x = random.next(std::abs(dx));
    if (dx <= 0) x = -x;
    int y = random.next(std::abs(dy));
    if (dy <= 0) y = -y;
    return {x, y, x + pw, y + ph};
}

// FitRect, then moved at random along the dimension that has free space.
Rect randomlyFitted(int sw, int sh, int pw, int ph, Random& random) {
    Rect r = FitRect(sw, sh, pw, ph);
    if (r.left > 0) {
        const int m = random.next(2 * r.left);
        r.right = r.right - r.left + m;
        r.left = m;
    }
    if (r.top > 0) {
        const int m = random.next(2 * r.top);
        r.bottom = r.bottom - r.top + m;
        r.top = m;
    }
    return r;
}

}  // namespace

Rect destinationRect(int mode, int sw, int sh, int pw, int ph, Random& random) {
    const bool larger = pw > sw || ph > sh;
    switch (mode) {
        case 0:
            return scaleToFit(sw, sh, pw, ph);
        case 1:
            return {0, 0, sw, sh};
        case 2:
            return centred(sw, sh, pw, ph);
        case 3:
            return randomlyPlaced(sw, sh, pw, ph, random);
        case 4:
            return larger ? FitRect(sw, sh, pw, ph) : centred(sw, sh, pw, ph);
        case 5:
            return larger ? randomlyFitted(sw, sh, pw, ph, random)
                          : randomlyPlaced(sw, sh, pw, ph, random);
        default:
            return randomlyFitted(sw, sh, pw, ph, random);
    }
}

}  // namespace glimmora

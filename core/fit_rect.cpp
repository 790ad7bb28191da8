/*
 * Lets the container side that the picture's proportions reach first set the scale, and rounds the
 * other: 200 x 100 in a 100 x 100 container gives {0, 25, 100, 75}.
 */
#include "core/fit_rect.h"

#include "core/integer_math.h"

namespace glimmora {

Rect FitRect(int cw, int ch, int pw, int ph) {
    if (cw == 0 || ch == 0 || pw == 0 || ph == 0) return {0, 0, cw, ch};
    int w, h;
    // PW/PH >= CW/CH, compared exactly.
    if (int64_t(pw) * ch >= int64_t(cw) * ph) {
        w = cw;
        h = int(roundHalfEvenDiv(int64_t(cw) * ph, pw));
    } else {
        h = ch;
        w = int(roundHalfEvenDiv(int64_t(ch) * pw, ph));
    }
    const int left = (cw - w) / 2;
    const int top = (ch - h) / 2;
    return {left, top, left + w, top + h};
}

}  // namespace glimmora

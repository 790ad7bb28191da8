#pragma once
// Where a picture goes on the screen: the destination rectangle of every sizing
// mode. All arithmetic is integer: "div" truncates toward zero and
// Round takes halves to the even neighbour, so results are exact.

#include "core/fit_rect.h"
#include "core/random.h"
#include "core/rect.h"

namespace glimmora {

// The destination rectangle of a pictureWidth x pictureHeight picture on a
// screenWidth x screenHeight composition in sizing mode (0 scale to fit, 1
// stretch, 2 natural centred, 3 natural random, 4 shrink-to-fit centred, 5
// shrink-to-fit random, anything else fit at a random place). random is drawn
// from for the random modes only.
Rect destinationRect(int mode, int screenWidth, int screenHeight, int pictureWidth,
                     int pictureHeight, Random& random);

}  // namespace glimmora

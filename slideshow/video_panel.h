#pragma once
// Where a video item's clip is shown: the panel's rectangle on a screen of
// screenWidth x screenHeight for a clip of its natural size, by the item's
// sizing mode. A clip that fits keeps its size plus one pixel each way; a clip
// larger than the screen is always scaled down to fit, never cropped.

#include "core/random.h"
#include "core/rect.h"
#include "sound/media_player.h"

namespace glimmora {

// Modes: 1 the whole screen; 0 fitted (FitRect of the clip one pixel larger
// each way, the panel one pixel larger than that rectangle); 2 and 4 centred;
// 3, 5 and every other value at a random place.
Rect PlaceVideoPanel(int mode, int screenWidth, int screenHeight, VideoSize clip, Random& random);

}  // namespace glimmora

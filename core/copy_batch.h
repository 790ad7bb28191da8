#pragma once
// Many rectangle copies onto one bitmap at once. The result is the same as
// calling copyRect for each in order (a later copy wins where they overlap), but
// same-size copies are done row by row across all of them, so that a screen cut
// into many narrow strips costs about as much to paint as one wide copy.

#include <span>

#include "core/bitmap32.h"
#include "core/rect.h"

namespace glimmora {

struct RectCopy {
    const Bitmap32* source = nullptr;
    Rect srcRect;
    Rect dstRect;
};

void copyRects(Bitmap32& dst, std::span<const RectCopy> copies);

}  // namespace glimmora

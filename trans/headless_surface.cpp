/*
 * Paints onto a bitmap in memory by stretching, swapping or copying pictures.
 */
#include "trans/headless_surface.h"

#include <thread>
#include <utility>

#include "core/blit.h"

namespace glimmora {

void HeadlessSurface::draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) {
    stretch_.draw(screen_, dstRect, picture, srcRect);
}

void HeadlessSurface::showWhole(Bitmap32& picture) {
    if (picture.width() != screen_.width() || picture.height() != screen_.height())
        return draw(picture, picture.bounds(), picture.bounds());
    // After the exchange the caller's picture holds the former screen.
    std::swap(screen_, picture);
}

void HeadlessSurface::grab(Bitmap32& into) {
    // Blackened first when the screen is smaller in either direction, since it then cannot cover
    // the whole of into.
    if (screen_.width() < into.width() || screen_.height() < into.height()) into.fill(kOpaqueBlack);
    copyRect(into, into.bounds(), screen_, into.bounds());
}

void InlineDispatcher::processEvents() {
    std::this_thread::yield();
}

}  // namespace glimmora

/*
 * Works out the screen rectangle for a clip's panel from the sizing mode, filling the screen,
 * fitting, centring or placing at random, with modes 2 and 4 falling back to fitting when the clip
 * is larger than the screen.
 */
#include "slideshow/video_panel.h"

#include "core/fit_rect.h"

namespace glimmora {

Rect PlaceVideoPanel(int mode, int sw, int sh, VideoSize clip, Random& random) {
    const int w = clip.width, h = clip.height;
    const bool fits = sw >= w && sh >= h;
    auto fitted = [&] {
        const Rect f = FitRect(sw, sh, w + 1, h + 1);
        return rectOfSize(f.left, f.top, f.width() + 1, f.height() + 1);
    };
    switch (mode) {
        case 1:
            return rectOfSize(0, 0, sw, sh);
        case 0:
            return fitted();
        case 2:
        case 4: {
            if (!fits) return fitted();
            const int width = w + 1, height = h + 1;
            // A 640 x 480 clip on 1920 x 1080 gets a 641 x 481 panel at left 960 - 320 = 640 and
            // top 540 - 240 = 300.
            return rectOfSize(sw / 2 - width / 2, sh / 2 - height / 2, width, height);
        }
        default: {
            // Random(n) of a negative n is 0: a clip as wide as the screen sits at 0.
            if (fits) {
                const int width = w + 1, height = h + 1;
                const int top = random.next(sh - height);
                const int left = random.next(sw - width);
                return rectOfSize(left, top, width, height);
            }
            const Rect f = FitRect(sw, sh, w, h);
            const int width = f.width();
            // Left is drawn before top here, the reverse of the branch above; swapping either pair
            // changes the placement a given random sequence produces.
            const int left = random.next(sw - width);
            const int height = f.height();
            const int top = random.next(sh - height);
            return rectOfSize(left, top, width, height);
        }
    }
}

}  // namespace glimmora

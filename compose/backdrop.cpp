/*
 * Builds the screen-sized bitmap that items are composed over and repaints it between items. setUp
 * settles the colours and style, sizes the bitmap, fills it with the desktop or a gradient, and
 * draws the optional picture last. renew repeats the gradient and picture steps on the same
 * bitmap, so it relies on the size and picture that setUp stored.
 */
#include "compose/backdrop.h"

#include "compose/backdrop_picture.h"

namespace glimmora {

BackdropOptions BackdropOptions::fromHeader(const PackageHeader& header) {
    BackdropOptions options;
    options.colour1 = PackageColour(header.BackColor1);
    options.colour2 = PackageColour(header.BackColor2);
    options.gradientStyle = header.GradientStyle;
    options.placement = header.BackdropPlacement;
    options.desktopBackdrop = header.DesktopBackdrop != 0;
    options.randomColors = header.RandomColors != 0;
    options.randomStyle = header.RandomStyle != 0;
    options.renewPerPicture = header.RenewPerPicture != 0;
    return options;
}

// Three independent bytes: red, then green, then blue.
PackageColour Backdrop::randomColour(Random& random) {
    const uint32_t red = uint32_t(random.next(256));
    const uint32_t green = uint32_t(random.next(256));
    const uint32_t blue = uint32_t(random.next(256));
    // Red lands in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return red | green << 8 | blue << 16;
}

void Backdrop::setUp(int width, int height, Random& random, DesktopCapture* desktop,
                     std::optional<Bitmap32> picture) {
    colour1_ = options_.colour1;
    colour2_ = options_.colour2;
    style_ = options_.gradientStyle;
    windowColour_ = colour1_;
    if (options_.randomColors) {
        colour1_ = randomColour(random);
        windowColour_ = colour1_;
        colour2_ = randomColour(random);
    }
    // Gives a style from 1 to 8, drawn even when a desktop picture then takes the gradient's
    // place.
    if (options_.randomStyle) style_ = random.next(8) + 1;
    bitmap_.setSize(width, height);
    // Without a desktop picture the backdrop falls back to the gradient.
    if (!options_.desktopBackdrop || !CaptureDesktop(desktop, bitmap_))
        painter_.paint(bitmap_, gradientStyleOf(style_), colour1_, colour2_, bitmap_.bounds());
    picture_ = std::move(picture);
    if (picture_)
        DrawBackdropPicture(bitmap_, width, height, options_.placement, *picture_, scratch_);
}

bool Backdrop::renew(Random& random) {
    // Repainting would put the gradient over the captured desktop. The option is tested, not the
    // capture's outcome, so a gradient painted as the fallback is not renewed either.
    if (!options_.renewPerPicture || options_.desktopBackdrop) return false;
    if (options_.randomColors) {
        colour1_ = randomColour(random);
        colour2_ = randomColour(random);
    }
    if (options_.randomStyle) style_ = random.next(8) + 1;
    painter_.paint(bitmap_, gradientStyleOf(style_), colour1_, colour2_, bitmap_.bounds());
    if (picture_)
        DrawBackdropPicture(bitmap_, bitmap_.width(), bitmap_.height(), options_.placement,
                            *picture_, scratch_);
    return true;
}

}  // namespace glimmora

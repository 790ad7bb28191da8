#include "platform/session_wallpaper.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "desktop/command_wallpapers.h"
#include "desktop/wallpaper.h"
#include "picture/picture_decoder.h"
#include "run/broker.h"

namespace glimmora {

namespace {

// The previous wallpaper's pixmap belongs to a client that ended with its
// resources kept; removing it may find it gone already.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

Pixmap pixmapProperty(Display* display, Window root, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &remaining, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data) XFree(data);
    return pixmap;
}

// The pixels of a Bitmap32 are 0xAARRGGBB words: the layout of a 24- or
// 32-bit true-colour visual with 32 bits per pixel.
bool matchesBitmapLayout(Display* display, int screen) {
    const Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    return (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

}  // namespace

bool RootWindowWallpaper::apply(const std::string& file, WallpaperStyle style, std::string* error) {
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    DecodedPicture picture;
    try {
        decoders.decodeFile(file, {}, picture);
    } catch (const std::exception& decodeError) {
        *error = decodeError.what();
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        *error = "no X display to set the wallpaper on";
        return false;
    }
    const int screen = DefaultScreen(display);
    if (!matchesBitmapLayout(display, screen)) {
        XCloseDisplay(display);
        *error = "the X screen's colour format is not supported";
        return false;
    }
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    const int depth = DefaultDepth(display, screen);
    Bitmap32 canvas(width, height);
    drawWallpaper(picture.bitmap, style, canvas);

    const Pixmap pixmap =
        XCreatePixmap(display, root, unsigned(width), unsigned(height), unsigned(depth));
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(depth), ZPixmap,
                                 0, reinterpret_cast<char*>(canvas.bits()), unsigned(width),
                                 unsigned(height), 32, width * 4);
    XPutImage(display, pixmap, DefaultGC(display, screen), image, 0, 0, 0, 0, unsigned(width),
              unsigned(height));
    image->data = nullptr;  // the canvas owns the pixels
    XDestroyImage(image);

    const Atom rootPixmap = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom setRootPixmap = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    // The wallpaper set before, when it was left by a setter like this one:
    // its kept resources go, or every F2 would leave a screen-sized pixmap.
    const Pixmap previous = pixmapProperty(display, root, setRootPixmap);
    if (previous != None && previous == pixmapProperty(display, root, rootPixmap)) {
        XSync(display, False);
        const auto oldHandler = XSetErrorHandler(ignoreXErrors);
        XKillClient(display, previous);
        XSync(display, False);
        XSetErrorHandler(oldHandler);
    }
    XChangeProperty(display, root, rootPixmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XChangeProperty(display, root, setRootPixmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    // The pixmap must outlive this connection: the root shows it from now on.
    XSetCloseDownMode(display, RetainPermanent);
    XCloseDisplay(display);
    return true;
}

std::unique_ptr<DesktopWallpaper> sessionWallpaper(CommandRunner& runner) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const SessionFacts facts{desktop ? desktop : "", set("SWAYSOCK"),
                             set("HYPRLAND_INSTANCE_SIGNATURE"), set("WAYLAND_DISPLAY")};
    const DesktopKind kind = sessionDesktopKind(facts);
    // The root window is reached through the run's own X connection; a
    // desktop's setting, through its command-line tools, which a restricted
    // run leaves to its broker.
    if (kind == DesktopKind::BareX) return std::make_unique<RootWindowWallpaper>();
    if (RunBroker* broker = runBroker()) return std::make_unique<BrokerWallpaper>(*broker);
    return commandWallpaperFor(kind, runner);
}

}  // namespace glimmora

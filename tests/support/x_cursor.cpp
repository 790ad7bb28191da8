/*
 * Each call opens its own X connection, scans the current cursor image for opacity and closes the
 * connection again.
 */
#include "tests/support/x_cursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace glimmora::test {

std::optional<bool> cursorVisible(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return std::nullopt;
    std::optional<bool> visible;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        visible = false;
        const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
        // Alpha is bits 24 to 31: 0x80000000 gives 0x80, visible; 0x00FFFFFF gives 0, transparent.
        for (unsigned long i = 0; i < count; ++i)
            if ((image->pixels[i] >> 24) & 0xFF) visible = true;
        XFree(image);
    }
    XCloseDisplay(display);
    return visible;
}

}  // namespace glimmora::test

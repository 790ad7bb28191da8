#include "platform/qt_desktop_capture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstring>

namespace glimmora {

bool QtDesktopCapture::capture(Bitmap32& canvas) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    // Wayland gives no program a picture of the other programs' windows (the
    // screen-copy protocols are for screenshot tools the user runs): the show
    // starts on its backdrop instead of on the desktop.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    const QPixmap grab = screen->grabWindow(0);
    if (grab.isNull()) return false;
    QImage image = grab.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return false;
    const int width = std::min(canvas.width(), image.width());
    const int height = std::min(canvas.height(), image.height());
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const Pixel*>(image.constScanLine(y));
        Pixel* to = canvas.row(y);
        for (int x = 0; x < width; ++x) to[x] = from[x] | 0xFF000000u;
    }
    return true;
}

}  // namespace glimmora

/*
 * Grants sound to a display-mode run by two tests: the run's window is compared with the primary
 * monitor, and only if it covers that monitor is the display's lock tried for. A window that fails
 * the first test therefore never takes the lock from another run.
 */
#include "app/display_mode_sound.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <optional>

#include "platform/x_window.h"
#include "run/display_sound.h"

namespace glimmora {

namespace {

// The right and bottom edges are exclusive; QRect's own right() would give one less.
Rect rectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

bool claimDisplaySound(uint64_t hackWindow) {
    const std::optional<QRect> window =
        xWindowOnScreen(hackWindow != 0 ? hackWindow : xRootWindow());
    const QScreen* first = QGuiApplication::primaryScreen();
    if (!window || !first) return false;
    // The monitor in the X server's pixels, as the window is.
    const qreal scale = first->devicePixelRatio();
    const QRect logical = first->geometry();
    // At a scale of 1.5, a logical 1280 x 720 becomes 1920 x 1080.
    const QRect monitor(QPoint(qRound(logical.x() * scale), qRound(logical.y() * scale)),
                        QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)));
    if (!coversFirstMonitor(rectOf(*window), rectOf(monitor))) return false;
    const char* display = std::getenv("DISPLAY");
    // Being static, the lock is tried for once; later calls that get here report the same outcome.
    static const DisplaySoundLock lock(display && *display ? display : ":0");
    return lock.held();
}

}  // namespace glimmora

#pragma once
// Dialogs of the configuration run open in the middle of their screen.

#include <QScreen>
#include <QWidget>

namespace glimmora {

inline void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace glimmora

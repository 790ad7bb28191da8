/*
 * Fixes a window's size on Wayland, through its layout if it has one and otherwise at its current
 * size; elsewhere nothing changes.
 */
#include "ui/floating_window.h"

#include <QGuiApplication>
#include <QLayout>
#include <QWidget>

namespace glimmora {

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void keepFloating(QWidget& window) {
    if (!onWayland()) return;
    if (QLayout* layout = window.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        window.setFixedSize(window.size());
}

}  // namespace glimmora

#include "ui/output_window.h"

#include <QScreen>

#include "platform/x_window.h"
#include "ui/floating_window.h"

namespace glimmora {

OutputWindow::OutputWindow(QScreen* screen)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), screen_(screen) {
    setObjectName(QStringLiteral("OutputWindow"));
    setStyleSheet(QStringLiteral("#OutputWindow { background: black }"));
    // Bound to the screen first: where the monitors are separate X screens
    // rather than parts of one desktop, the geometry alone would put the
    // window on the primary.
    setScreen(screen);
    const QRect area = screen->geometry();
    setGeometry(area);
    widget_ = new ScreenWidget(this);
    widget_->setGeometry(0, 0, area.width(), area.height());
    const QSize device = deviceSizeOf(area.size(), screen->devicePixelRatio());
    widget_->display().setSize(device.width(), device.height());
    widget_->display().fill(kOpaqueBlack);
    surface_ = std::make_unique<QtSurface>(*widget_);
}

OutputWindow::~OutputWindow() = default;

void OutputWindow::resizeEvent(QResizeEvent* event) {
    // The compositor's size for a full-screen window is the one that counts.
    widget_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void OutputWindow::cover() {
    keepOutOfTaskBar(*this);
    widget_->presentDirectly();
    if (onWayland())
        showFullScreen();
    else
        show();
}

}  // namespace glimmora

#include "ui/preview_window.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWindow>

#include "platform/x_window.h"
#include "ui/floating_window.h"

namespace glimmora {

namespace {
constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;
// The main window's designed client area, used when there is no parent window.
constexpr int kDesignedWidth = 637;
constexpr int kDesignedHeight = 541;
}  // namespace

PreviewWindow::PreviewWindow(QImage picture) : picture_(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Screen Saver"));
    resize(kDesignedWidth, kDesignedHeight);
}

void PreviewWindow::showIn(std::optional<uint64_t> parent) {
    QWindow* foreign = parent ? QWindow::fromWinId(WId(*parent)) : nullptr;
    if (foreign) {
        setWindowFlags(Qt::FramelessWindowHint);
        setEnabled(false);  // a disabled child: input belongs to the settings window
        winId();
        windowHandle()->setParent(foreign);
        setGeometry(0, 0, kPreviewWidth, kPreviewHeight);
        // The display settings close the preview by destroying its parent.
        new XWindowWatcher(*parent, {}, [] { QCoreApplication::exit(0); }, this);
    } else {
        keepFloating(*this);
    }
    show();
}

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);  // stretched, aspect ratio not kept
    }
}

}  // namespace glimmora

#include "platform/qt_screen.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QThread>

#include "core/blit.h"
#include "platform/qt_bitmap.h"

namespace glimmora {

namespace {

bool onGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs fn on the GUI thread and returns when it has run.
template <typename Fn>
void runOnGuiThread(QObject* context, Fn fn) {
    if (onGuiThread())
        fn();
    else
        QMetaObject::invokeMethod(context, fn, Qt::BlockingQueuedConnection);
}

QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace

ScreenWidget::ScreenWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void ScreenWidget::fitDisplayToWidget() {
    if (display_.width() == width() && display_.height() == height()) return;
    Bitmap32 resized(width(), height());
    resized.fill(kOpaqueBlack);
    copyRect(resized, display_.bounds(), display_, display_.bounds());
    display_ = std::move(resized);
    update();
}

bool ScreenWidget::scaled() const {
    return scaledToWidget_ && (display_.width() != width() || display_.height() != height());
}

void ScreenWidget::present(const Rect& rect) {
    if (scaled())
        repaint();
    else
        repaint(toQRect(intersect(rect, display_.bounds())));
    if (presented_) presented_();
}

void ScreenWidget::present(const QRegion& region) {
    if (scaled())
        repaint();
    else
        repaint(region.intersected(QRect(0, 0, display_.width(), display_.height())));
    if (presented_) presented_();
}

void ScreenWidget::resizeEvent(QResizeEvent*) {
    if (scaledToWidget_) return update();
    fitDisplayToWidget();
}

void ScreenWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (display_.isEmpty()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // Shown opaque, whatever the pixels' alpha.
    const QImage image = imageView(display_, QImage::Format_RGB32);
    if (scaled()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image);
        return;
    }
    painter.drawImage(event->rect(), image, event->rect());
}

void QtSurface::draw(const Bitmap32& picture, const Rect& srcRect, const Rect& dstRect) {
    runOnGuiThread(&widget_, [&] {
        stretch_.draw(widget_.display(), dstRect, picture, srcRect);
        widget_.present(dstRect);
    });
}

void QtSurface::drawBatch(std::span<const RectCopy> copies) {
    // The worker waits until the screen shows the step, so it never runs ahead.
    runOnGuiThread(&widget_, [&] {
        QRegion changed;
        for (const RectCopy& c : copies) {
            stretch_.draw(widget_.display(), c.dstRect, *c.source, c.srcRect);
            changed += toQRect(c.dstRect);
        }
        widget_.present(changed);
    });
}

void QtSurface::showWhole(Bitmap32& picture) {
    runOnGuiThread(&widget_, [&] {
        Bitmap32& display = widget_.display();
        if (picture.width() == display.width() && picture.height() == display.height())
            std::swap(display, picture);
        else
            stretch_.draw(display, picture.bounds(), picture, picture.bounds());
        widget_.present(picture.bounds());
    });
}

void QtSurface::grab(Bitmap32& into) {
    runOnGuiThread(&widget_, [&] {
        const Bitmap32& screen = widget_.display();
        if (screen.width() < into.width() || screen.height() < into.height())
            into.fill(kOpaqueBlack);
        copyRect(into, into.bounds(), screen, into.bounds());
    });
}

void QtUiDispatcher::post(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void QtUiDispatcher::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
}

}  // namespace glimmora
